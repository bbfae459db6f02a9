/*
 * Registers the common base RenderState, thirteen concrete states, the texture unit and the state
 * cache. reflectRenderStates describes the base first and then calls one local helper for each
 * type. A helper usually names the base, registers the enumerations and then adds the properties
 * that work with them. The concrete states get no constructor: by name they come from Display's
 * create methods or from a Shader. Texture units and shader uniforms are lists inside a state and
 * get container accessors in addition to a property.
 */
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/logicalblendstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/uniform.h"
#include "quarn/math/matrix.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/graphics/graphicsreflectors.h"

namespace quarn::graphicsreflectors {

using namespace quarn::graphics;
using quarn::reflect::Reflector;

namespace {

// The three comparison enumerations share their enumerators.
template <class E, class T> void compareFunctions(Reflector<T>& reflector, const char* name)
{
    // The values are plain numbers cast to E, so each enumeration passed in must number its
    // comparisons 0 to 7 in just this order. For example, COMPARE_GREATER is registered as 3 for
    // the alpha, depth and stencil functions alike. If one of them were renumbered, this would
    // still compile but give its names the wrong values. The word template is required because the
    // type of reflector depends on T; without it the angle bracket would be read as less-than.
    reflector.template enumeration<E>(
        name, {{"COMPARE_ALWAYS", static_cast<E>(0)},        {"COMPARE_LESS", static_cast<E>(1)},
               {"COMPARE_LESS_EQUAL", static_cast<E>(2)},    {"COMPARE_GREATER", static_cast<E>(3)},
               {"COMPARE_GREATER_EQUAL", static_cast<E>(4)}, {"COMPARE_EQUAL", static_cast<E>(5)},
               {"COMPARE_NOT_EQUAL", static_cast<E>(6)},     {"COMPARE_NEVER", static_cast<E>(7)}});
}

void reflectAlphaBlendState()
{
    Reflector<AlphaBlendState> r("quarn::graphics::AlphaBlendState");
    r.base<RenderState>();
    // These entries refer to the C++ constants, not to numbers as in compareFunctions, so the
    // values follow the class. Fifteen factors are listed, and a new one needs an entry to be
    // known by name.
    r.enumeration<AlphaBlendState::BlendFactor>(
        "quarn::graphics::AlphaBlendState::BlendFactor",
        {{"BLEND_ZERO", AlphaBlendState::BLEND_ZERO},
         {"BLEND_ONE", AlphaBlendState::BLEND_ONE},
         {"BLEND_SRC_COLOR", AlphaBlendState::BLEND_SRC_COLOR},
         {"BLEND_INV_SRC_COLOR", AlphaBlendState::BLEND_INV_SRC_COLOR},
         {"BLEND_SRC_ALPHA", AlphaBlendState::BLEND_SRC_ALPHA},
         {"BLEND_INV_SRC_ALPHA", AlphaBlendState::BLEND_INV_SRC_ALPHA},
         {"BLEND_DST_COLOR", AlphaBlendState::BLEND_DST_COLOR},
         {"BLEND_INV_DST_COLOR", AlphaBlendState::BLEND_INV_DST_COLOR},
         {"BLEND_DST_ALPHA", AlphaBlendState::BLEND_DST_ALPHA},
         {"BLEND_INV_DST_ALPHA", AlphaBlendState::BLEND_INV_DST_ALPHA},
         {"BLEND_CONSTANT_COLOR", AlphaBlendState::BLEND_CONSTANT_COLOR},
         {"BLEND_INV_CONSTANT_COLOR", AlphaBlendState::BLEND_INV_CONSTANT_COLOR},
         {"BLEND_CONSTANT_ALPHA", AlphaBlendState::BLEND_CONSTANT_ALPHA},
         {"BLEND_INV_CONSTANT_ALPHA", AlphaBlendState::BLEND_INV_CONSTANT_ALPHA},
         {"BLEND_SRC_ALPHA_SAT", AlphaBlendState::BLEND_SRC_ALPHA_SAT}});
    // Source and destination factor are separate properties, so changing both takes two calls,
    // with the state holding one new and one old factor in between.
    r.property("blendColor", &AlphaBlendState::getBlendColor, &AlphaBlendState::setBlendColor)
        .property("sourceFactor", &AlphaBlendState::getSourceFactor, &AlphaBlendState::setSourceFactor)
        .property("destinationFactor", &AlphaBlendState::getDestinationFactor,
                  &AlphaBlendState::setDestinationFactor)
        .property("enabled", &AlphaBlendState::isEnabled, &AlphaBlendState::setEnabled)
        .refPtr();
}

void reflectAlphaTestState()
{
    Reflector<AlphaTestState> r("quarn::graphics::AlphaTestState");
    r.base<RenderState>();
    // T is deduced from r, while E has to be written out, since no argument mentions the
    // enumeration type.
    compareFunctions<AlphaTestState::AlphaCompareFunction>(r, "quarn::graphics::AlphaTestState::AlphaCompareFunction");
    r.property("enabled", &AlphaTestState::isEnabled, &AlphaTestState::setEnabled)
        .property("function", &AlphaTestState::getFunction, &AlphaTestState::setFunction)
        .property("reference", &AlphaTestState::getReference, &AlphaTestState::setReference)
        .refPtr();
}

void reflectCullState()
{
    Reflector<CullState> r("quarn::graphics::CullState");
    r.base<RenderState>();
    // With CULL_NONE among the modes, switching culling off is a choice of mode, and the state has
    // no enabled property as the alpha test has.
    r.enumeration<CullState::Mode>("quarn::graphics::CullState::Mode", {{"CULL_NONE", CullState::CULL_NONE},
                                                                         {"CULL_CW", CullState::CULL_CW},
                                                                         {"CULL_CCW", CullState::CULL_CCW}});
    r.property("mode", &CullState::getMode, &CullState::setMode).refPtr();
}

void reflectDepthBufferState()
{
    Reflector<DepthBufferState> r("quarn::graphics::DepthBufferState");
    r.base<RenderState>();
    // The name passed is the enumeration's own full name. The other users of this helper register
    // the same enumerators, and the full name keeps the three enumerations apart.
    compareFunctions<DepthBufferState::DepthCompareFunction>(
        r, "quarn::graphics::DepthBufferState::DepthCompareFunction");
    // Testing and writing are separate switches, enabled and writable. The two polygon offset
    // values are separate properties as well, so an offset that needs both is set in two steps.
    r.property("function", &DepthBufferState::getFunction, &DepthBufferState::setFunction)
        .property("enabled", &DepthBufferState::isEnabled, &DepthBufferState::setEnabled)
        .property("writable", &DepthBufferState::isWritable, &DepthBufferState::setWritable)
        .property("polygonOffsetFactor", &DepthBufferState::getPolygonOffsetFactor,
                  &DepthBufferState::setPolygonOffsetFactor)
        .property("polygonOffsetUnits", &DepthBufferState::getPolygonOffsetUnits,
                  &DepthBufferState::setPolygonOffsetUnits)
        .refPtr();
}

void reflectFillState()
{
    Reflector<FillState> r("quarn::graphics::FillState");
    r.base<RenderState>();
    // The fill mode decides between faces, lines and points; the line and point properties below
    // are stored beside it and can be set in whatever mode is chosen.
    r.enumeration<FillState::FillMode>("quarn::graphics::FillState::FillMode",
                                       {{"FILL_SOLID", FillState::FILL_SOLID},
                                        {"FILL_WIREFRAME", FillState::FILL_WIREFRAME},
                                        {"FILL_POINTS", FillState::FILL_POINTS}});
    // Minimum and maximum point size are set independently, and nothing in this registration
    // compares them. The cast at lineSmooth picks the setter taking one bool; setLineSmooth is
    // overloaded, and its bare address would not tell the compiler which form is meant.
    r.property("pointDistanceAttenuation", &FillState::getPointDistanceAttenuation,
               &FillState::setPointDistanceAttenuation)
        .property("lineWidth", &FillState::getLineWidth, &FillState::setLineWidth)
        .property("pointSize", &FillState::getPointSize, &FillState::setPointSize)
        .property("minPointSize", &FillState::getMinPointSize, &FillState::setMinPointSize)
        .property("maxPointSize", &FillState::getMaxPointSize, &FillState::setMaxPointSize)
        .property("colorMask", &FillState::getColorMask, &FillState::setColorMask)
        .property("mode", &FillState::getMode, &FillState::setMode)
        .property("lineSmooth", &FillState::getLineSmooth,
                  static_cast<void (FillState::*)(bool)>(&FillState::setLineSmooth))
        .refPtr();
}

void reflectFogState()
{
    Reflector<FogState> r("quarn::graphics::FogState");
    r.base<RenderState>();
    // FOG_NONE is a mode like the others, so fog is turned off through mode and not through a
    // separate switch.
    r.enumeration<FogState::Mode>("quarn::graphics::FogState::Mode", {{"FOG_NONE", FogState::FOG_NONE},
                                                                       {"FOG_LINEAR", FogState::FOG_LINEAR},
                                                                       {"FOG_EXP", FogState::FOG_EXP},
                                                                       {"FOG_EXP2", FogState::FOG_EXP2}});
    // Color, density, start and end are independent of the mode as far as registration goes. In
    // the usual fog formulas start and end matter to linear fog, and density to the two
    // exponential kinds.
    r.property("mode", &FogState::getMode, &FogState::setMode)
        .property("color", &FogState::getColor, &FogState::setColor)
        .property("density", &FogState::getDensity, &FogState::setDensity)
        .property("start", &FogState::getStart, &FogState::setStart)
        .property("end", &FogState::getEnd, &FogState::setEnd)
        .refPtr();
}

void reflectLightState()
{
    // Only the switch is exposed by name; lights themselves are not listed here.
    Reflector<LightState>("quarn::graphics::LightState")
        .base<RenderState>()
        .property("enabled", &LightState::isEnabled, &LightState::setEnabled)
        .refPtr();
}

void reflectLogicalBlendState()
{
    using L = LogicalBlendState;
    Reflector<L> r("quarn::graphics::LogicalBlendState");
    r.base<RenderState>();
    // One source bit and one destination bit have four combinations, and a function picks 0 or 1
    // for each, which gives 2 to the power of 4, or 16 functions. Sixteen entries are listed, so
    // each such function has a name.
    r.enumeration<L::BlendOperation>(
        "quarn::graphics::LogicalBlendState::BlendOperation",
        {{"CLEAR", L::CLEAR},       {"SET", L::SET},
         {"COPY", L::COPY},         {"COPY_INVERTED", L::COPY_INVERTED},
         {"NOOP", L::NOOP},         {"INVERT", L::INVERT},
         {"AND", L::AND},           {"NAND", L::NAND},
         {"OR", L::OR},             {"NOR", L::NOR},
         {"XOR", L::XOR},           {"EQUIV", L::EQUIV},
         {"AND_REVERSE", L::AND_REVERSE}, {"AND_INVERTED", L::AND_INVERTED},
         {"OR_REVERSE", L::OR_REVERSE},   {"OR_INVERTED", L::OR_INVERTED}});
    // The operation and the switch are separate: an operation can be chosen while the state is
    // disabled and is kept apart from enabled.
    r.property("enabled", &L::isEnabled, &L::setEnabled).property("operation", &L::getOperation, &L::setOperation);
    r.refPtr();
}

void reflectMaterialState()
{
    // The property names ambient, diffuse, specular and shininess are also used by
    // DefaultMaterial, but that is a Material, while this is the state a Shader holds as
    // materialState.
    Reflector<MaterialState>("quarn::graphics::MaterialState")
        .base<RenderState>()
        .property("ambient", &MaterialState::getAmbient, &MaterialState::setAmbient)
        .property("diffuse", &MaterialState::getDiffuse, &MaterialState::setDiffuse)
        .property("specular", &MaterialState::getSpecular, &MaterialState::setSpecular)
        .property("vertexColor", &MaterialState::getVertexColor, &MaterialState::setVertexColor)
        .property("shininess", &MaterialState::getShininess, &MaterialState::setShininess)
        .property("reflection", &MaterialState::getReflection, &MaterialState::setReflection)
        .refPtr();
}

void reflectShadeState()
{
    Reflector<ShadeState> r("quarn::graphics::ShadeState");
    r.base<RenderState>();
    // The mode names are registered under the state's own Mode enumeration. Cull and fog states
    // have a Mode as well, and the class name in the string keeps them distinct.
    r.enumeration<ShadeState::Mode>("quarn::graphics::ShadeState::Mode", {{"SHADE_FLAT", ShadeState::SHADE_FLAT},
                                                                           {"SHADE_GOURAUD", ShadeState::SHADE_GOURAUD},
                                                                           {"SHADE_PHONG", ShadeState::SHADE_PHONG}});
    r.property("mode", &ShadeState::getMode, &ShadeState::setMode).refPtr();
}

void reflectStencilBufferState()
{
    using S = StencilBufferState;
    Reflector<S> r("quarn::graphics::StencilBufferState");
    r.base<RenderState>();
    // The comparison is one of three uses of the shared list, so its numbering must stay in step
    // with the alpha and depth functions.
    compareFunctions<S::StencilCompareFunction>(r, "quarn::graphics::StencilBufferState::StencilCompareFunction");
    // One enumeration covers what happens in three cases, each with its own property below:
    // stencil test failed, depth test failed, and both passed.
    r.enumeration<S::StencilOperation>("quarn::graphics::StencilBufferState::StencilOperation",
                                       {{"STENCIL_KEEP", S::STENCIL_KEEP},
                                        {"STENCIL_ZERO", S::STENCIL_ZERO},
                                        {"STENCIL_REPLACE", S::STENCIL_REPLACE},
                                        {"STENCIL_INCR", S::STENCIL_INCR},
                                        {"STENCIL_DECR", S::STENCIL_DECR},
                                        {"STENCIL_INVERT", S::STENCIL_INVERT}});
    // The cast selects the setEnabled form that takes a bool, as the method is overloaded. The
    // getter needs no cast.
    r.property("mask", &S::getMask, &S::setMask)
        .property("reference", &S::getReference, &S::setReference)
        .property("enabled", &S::isEnabled, static_cast<void (S::*)(bool)>(&S::setEnabled))
        .property("function", &S::getFunction, &S::setFunction)
        .property("failOperation", &S::getFailOperation, &S::setFailOperation)
        .property("zFailOperation", &S::getZFailOperation, &S::setZFailOperation)
        .property("zPassOperation", &S::getZPassOperation, &S::setZPassOperation)
        .refPtr();
}

void reflectTextureUnit()
{
    using U = TextureUnit;
    // A unit is a part of a TextureState and not a state itself, so it has no RenderState base. It
    // does get a default constructor, which the states do not.
    Reflector<U> r("quarn::graphics::TextureUnit");
    r.constructor<>();
    // The five enumerations from here on have no property on the unit. The matching setters,
    // setMode, setFilter, setMipMapping, setWrap and setTexGen, are registered on TextureState.
    r.enumeration<U::Mode>("quarn::graphics::TextureUnit::Mode",
                           {{"MODE_MODULATE", U::MODE_MODULATE},
                            {"MODE_DECAL", U::MODE_DECAL},
                            {"MODE_BLEND", U::MODE_BLEND},
                            {"MODE_REPLACE", U::MODE_REPLACE},
                            {"MODE_COMBINE", U::MODE_COMBINE},
                            {"MODE_ADD", U::MODE_ADD},
                            {"MODE_DOT3", U::MODE_DOT3}});
    r.enumeration<U::Filter>("quarn::graphics::TextureUnit::Filter",
                             {{"FILTER_NEAREST", U::FILTER_NEAREST}, {"FILTER_LINEAR", U::FILTER_LINEAR}});
    r.enumeration<U::MipMapping>("quarn::graphics::TextureUnit::MipMapping",
                                 {{"MIPMAP_NONE", U::MIPMAP_NONE},
                                  {"MIPMAP_NEAREST", U::MIPMAP_NEAREST},
                                  {"MIPMAP_LINEAR", U::MIPMAP_LINEAR}});
    r.enumeration<U::Wrap>("quarn::graphics::TextureUnit::Wrap", {{"WRAP_REPEAT", U::WRAP_REPEAT},
                                                                   {"WRAP_CLAMP", U::WRAP_CLAMP},
                                                                   {"WRAP_CLAMP_TO_EDGE", U::WRAP_CLAMP_TO_EDGE}});
    r.enumeration<U::TexGen>("quarn::graphics::TextureUnit::TexGen",
                             {{"TEXGEN_NONE", U::TEXGEN_NONE},
                              {"TEXGEN_SPHERE_MAP", U::TEXGEN_SPHERE_MAP},
                              {"TEXGEN_REFLECTION_MAP", U::TEXGEN_REFLECTION_MAP}});
    // The texture is the one setting of a unit that can be read and written as a property.
    r.property("texture", &U::getTexture, &U::setTexture);
}

void reflectTextureState()
{
    using T = TextureState;
    Reflector<T> r("quarn::graphics::TextureState");
    r.base<RenderState>();
    // textureUnit is overloaded, and the cast picks the form that takes an index and returns a
    // reference that can be changed. Both activeTextureUnits and textureUnits use the same getter,
    // which gives the count; the units themselves come from the accessors attached below.
    // textureUnits must stay the last property of the chain, because lastProperty() is used on it
    // next.
    r.method("setMode", &T::setMode)
        .method("setFilter", &T::setFilter)
        .method("setMipMapping", &T::setMipMapping)
        .method("setWrap", &T::setWrap)
        .method("setTexGen", &T::setTexGen)
        .method("setMatrix", &T::setMatrix)
        .method("setAnisotropy", &T::setAnisotropy)
        .method("textureUnit", static_cast<TextureUnit& (T::*)(std::uint32_t)>(&T::textureUnit))
        .method("disableMipmapping", &T::disableMipmapping)
        .method("setTexture", &T::setTexture)
        .property("enabled", &T::isEnabled, &T::setEnabled)
        .property("activeTextureUnits", &T::activeTextureUnits)
        .property("textureUnits", &T::activeTextureUnits);
    // Read only: the units are counted and walked, never added or removed.
    quarn::assetsreflectors::makeContainer<T, TextureUnit*>(
        r.lastProperty(), {[](T& owner) {
                               // The list holds plain pointers into the owner and owns nothing, so
                               // it must not be used after the texture state is gone.
                               std::vector<TextureUnit*> units;
                               // The count is signed and the index unsigned, hence the cast. With
                               // two active units the loop adds units 0 and 1; with a count of
                               // zero or less it adds none and the list stays empty.
                               for (std::int32_t i = 0; i < owner.activeTextureUnits(); ++i)
                                   units.push_back(&owner.textureUnit(static_cast<std::uint32_t>(i)));
                               return units;
                           },
                           [](T&, TextureUnit* const&) {}, [](T&, TextureUnit* const&) {}, [](T&) {}});
    // Add, remove and clear are empty functions, so a caller would see no effect from them. This
    // mark tells users of the container beforehand that it cannot be edited. It has to be set
    // while textureUnits is still the last property.
    r.lastProperty()->annotationSet().getOrAddContainerAnnotation()->setReadOnly(true);
    r.method("merge", &T::merge).refPtr();
}

void reflectShaderProgramState()
{
    using S = ShaderProgramState;
    // Each annotateProperty call marks the program property right above it, so both programs need
    // their own. The uniform lists further down carry no such mark. The matrix uniforms have
    // create methods, while existing uniforms are looked up by name, separately for the vertex and
    // the fragment program.
    Reflector<S> r("quarn::graphics::ShaderProgramState");
    r.base<RenderState>()
        // Programs are made by the materials that use them, never read from
        // state files, so they are not saved with the state.
        .property("vertexProgram", &S::getVertexProgram, &S::setVertexProgram)
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true))
        .property("fragmentProgram", &S::getFragmentProgram, &S::setFragmentProgram)
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true))
        .method("getVertexUniformByName", &S::getVertexUniformByName)
        .method("getFragmentUniformByName", &S::getFragmentUniformByName)
        .method("createProjectionMatrixUniform", &S::createProjectionMatrixUniform)
        .method("createViewMatrixUniform", &S::createViewMatrixUniform)
        .method("createModelViewMatrixUniform", &S::createModelViewMatrixUniform)
        .method("createModelViewProjectionMatrixUniform", &S::createModelViewProjectionMatrixUniform);
    // The property and the makeContainer call after it form a pair that must stay together. Both
    // uniform lists have the same element type, so if the second property were added first, the
    // vertex accessors would compile and end up on the fragment list.
    r.property("vertexUniforms", &S::getVertexUniforms);
    // The getter lambda returns the list by value, so changing the result leaves the state as it
    // was. Changes have to go through add, remove and clear.
    quarn::assetsreflectors::makeContainer<S, UniformRefPtr>(
        r.lastProperty(), {[](S& owner) { return owner.getVertexUniforms(); },
                           [](S& owner, const UniformRefPtr& uniform) { owner.addVertexUniform(uniform); },
                           [](S& owner, const UniformRefPtr& uniform) { owner.removeVertexUniform(uniform); },
                           [](S& owner) { owner.clearVertexUniforms(); }});
    // The same pair for the fragment program. Each lambda must call the fragment method; a vertex
    // call left over from copying would compile unnoticed.
    r.property("fragmentUniforms", &S::getFragmentUniforms);
    quarn::assetsreflectors::makeContainer<S, UniformRefPtr>(
        r.lastProperty(), {[](S& owner) { return owner.getFragmentUniforms(); },
                           [](S& owner, const UniformRefPtr& uniform) { owner.addFragmentUniform(uniform); },
                           [](S& owner, const UniformRefPtr& uniform) { owner.removeFragmentUniform(uniform); },
                           [](S& owner) { owner.clearFragmentUniforms(); }});
    r.refPtr();
}

} // namespace

quarn::reflect::Type* reflectRenderStates()
{
    // The variable is called base, and base.base names the base type of RenderState. It is kept
    // until the end because its type is the return value.
    Reflector<RenderState> base("quarn::graphics::RenderState");
    base.base<quarn::core::RefCounted>().method("clone", &RenderState::clone).refPtr();
    // The cache is no render state and gets neither base nor constructor. It is reached through
    // Display's renderStateCache property, and invalidate is what it offers by name.
    Reflector<RenderStateCache>("quarn::graphics::RenderStateCache").method("invalidate", &RenderStateCache::invalidate);
    // The states depend on RenderState above but not on each other, with one exception: the
    // texture unit goes before the texture state that hands units out. A new state needs its
    // helper added to this list, or it stays unknown by name.
    reflectAlphaBlendState();
    reflectAlphaTestState();
    reflectCullState();
    reflectDepthBufferState();
    reflectFillState();
    reflectFogState();
    reflectLightState();
    reflectLogicalBlendState();
    reflectMaterialState();
    reflectShadeState();
    reflectStencilBufferState();
    reflectTextureUnit();
    reflectTextureState();
    reflectShaderProgramState();
    // The caller gets the type of the common base, not that of the state registered last.
    return base.type();
}

} // namespace quarn::graphicsreflectors
