/*
 * Registers surfaces, materials, shaders and the further kinds of material. Three local helpers do
 * the work, base types first: Material has to be described before Shader and the other kinds name
 * it as their base. Two types own lists, the passes of a MultiPassShader and the parts of a
 * CompositeMaterial, and these are made editable through sets of accessor functions. Annotations
 * decide which properties files leave out.
 */
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/compositematerial.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/logicalblendstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/multipassshader.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/spritematerial.h"
#include "quarn/graphics/surface.h"
#include "quarn/reflect/defaultvalueannotation.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/graphics/graphicsreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::graphicsreflectors {

using namespace quarn::graphics;
using quarn::reflect::Reflector;

namespace {

void reflectMaterial()
{
    // Surface comes first because the surface property of Material refers to it. Material has two
    // bases, and no constructor is registered for it, so by name one creates a concrete kind
    // instead. The annotateProperty calls carry no property name: each one belongs to the property
    // added just before it, and a property put in between would take over the annotation.
    Reflector<Surface>("quarn::graphics::Surface").base<quarn::core::RefCounted>().refPtr();
    Reflector<Material>("quarn::graphics::Material")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Controllable>()
        .method("shader", &Material::shader)
        .method("clone", &Material::clone)
        // Empty names and missing surfaces are left out of files.
        .property("name", &Material::getName, &Material::setName)
        .annotateProperty(new quarn::reflect::DefaultValueAnnotation(quarn::reflect::Value(std::string())))
        // The surface is the physics surface a body put there; the body puts
        // it there again, and files have no form for it.
        .property("surface", &Material::getSurface, &Material::setSurface)
        .annotateProperty(new quarn::reflect::DefaultValueAnnotation(quarn::reflect::Value(SurfaceRefPtr())))
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true))
        .refPtr();
}

void reflectShader()
{
    // Every visual starts with a Shader, so scene files must create one.
    Reflector<Shader> r("quarn::graphics::Shader");
    // The annotation is made without an argument here and sits on the type, unlike the one on
    // Material's surface property, which is made with true and keeps that property out of files.
    r.base<Material>().constructor<>().annotate(new quarn::serialize::SerializationAnnotation);
    // The properties give plain access to a state that is already set or replace it, while the
    // getOrCreate methods are for callers that need a state to work on. The logical blend state
    // has no property of its own and is reached through getOrCreateLogicalBlendState.
    r.property("alphaBlendState", &Shader::getAlphaBlendState, &Shader::setAlphaBlendState)
        .property("alphaTestState", &Shader::getAlphaTestState, &Shader::setAlphaTestState)
        .property("cullState", &Shader::getCullState, &Shader::setCullState)
        .property("depthBufferState", &Shader::getDepthBufferState, &Shader::setDepthBufferState)
        .property("fillState", &Shader::getFillState, &Shader::setFillState)
        .property("fogState", &Shader::getFogState, &Shader::setFogState)
        .property("lightState", &Shader::getLightState, &Shader::setLightState)
        .property("materialState", &Shader::getMaterialState, &Shader::setMaterialState)
        .property("shaderProgramState", &Shader::getShaderProgramState, &Shader::setShaderProgramState)
        .property("shadeState", &Shader::getShadeState, &Shader::setShadeState)
        .property("stencilBufferState", &Shader::getStencilBufferState, &Shader::setStencilBufferState)
        .property("textureState", &Shader::getTextureState, &Shader::setTextureState)
        .method("getRenderState", &Shader::getRenderState)
        .method("setRenderStateByID", &Shader::setRenderStateByID)
        .method("clearRenderState", &Shader::clearRenderState)
        .method("getOrCreateAlphaBlendState", &Shader::getOrCreateAlphaBlendState)
        .method("getOrCreateAlphaTestState", &Shader::getOrCreateAlphaTestState)
        .method("getOrCreateCullState", &Shader::getOrCreateCullState)
        .method("getOrCreateDepthBufferState", &Shader::getOrCreateDepthBufferState)
        .method("getOrCreateFillState", &Shader::getOrCreateFillState)
        .method("getOrCreateLightState", &Shader::getOrCreateLightState)
        .method("getOrCreateLogicalBlendState", &Shader::getOrCreateLogicalBlendState)
        .method("getOrCreateMaterialState", &Shader::getOrCreateMaterialState)
        .method("getOrCreateShaderProgramState", &Shader::getOrCreateShaderProgramState)
        .method("getOrCreateTextureState", &Shader::getOrCreateTextureState)
        .method("combine", &Shader::combine)
        .method("createDefaultShader", &Shader::createDefaultShader)
        .refPtr();

    Reflector<MultiPassShader> passes("quarn::graphics::MultiPassShader");
    // The property has a getter only; changes to the list go through the accessors attached next.
    passes.base<Shader>().constructor<>().property("passes", &MultiPassShader::getPasses);
    // The accessors are given as get, add, remove and clear, in that order. Add and remove have
    // the same signature, so exchanging them would compile and turn each into the other. The first
    // lambda returns by value, so the caller gets a list of its own and editing that list does not
    // change the shader. lastProperty() must still mean passes, so no other property may be
    // registered in between.
    quarn::assetsreflectors::makeContainer<MultiPassShader, ShaderRefPtr>(
        passes.lastProperty(), {[](MultiPassShader& owner) { return owner.getPasses(); },
                                [](MultiPassShader& owner, const ShaderRefPtr& pass) { owner.addPass(pass); },
                                [](MultiPassShader& owner, const ShaderRefPtr& pass) { owner.removePass(pass); },
                                [](MultiPassShader& owner) { owner.clearPasses(); }});
    passes.refPtr();
}

void reflectMaterialKinds()
{
    Reflector<CompositeMaterial> composite("quarn::graphics::CompositeMaterial");
    // Other than MultiPassShader, this type gets no constructor here, so it can be described and
    // edited by name but not created that way.
    composite.base<Material>().property("materials", &CompositeMaterial::getMaterials);
    // The same four accessors in the same order as for the shader passes, with materials as the
    // elements.
    quarn::assetsreflectors::makeContainer<CompositeMaterial, MaterialRefPtr>(
        composite.lastProperty(),
        {[](CompositeMaterial& owner) { return owner.getMaterials(); },
         [](CompositeMaterial& owner, const MaterialRefPtr& material) { owner.addMaterial(material); },
         [](CompositeMaterial& owner, const MaterialRefPtr& material) { owner.removeMaterial(material); },
         [](CompositeMaterial& owner) { owner.clearMaterials(); }});
    composite.refPtr();

    using D = DefaultMaterial;
    // Each setting is a getter and setter pair. The two blend factor properties rely on an
    // enumeration that belongs to the render states, which reflectGraphics registers before the
    // materials.
    Reflector<D>("quarn::graphics::DefaultMaterial")
        .base<Material>()
        .constructor<>()
        .property("ambient", &D::getAmbient, &D::setAmbient)
        .property("diffuse", &D::getDiffuse, &D::setDiffuse)
        .property("specular", &D::getSpecular, &D::setSpecular)
        .property("shininess", &D::getShininess, &D::setShininess)
        .property("sourceBlendFactor", &D::getSourceBlendFactor, &D::setSourceBlendFactor)
        .property("destinationBlendFactor", &D::getDestinationBlendFactor, &D::setDestinationBlendFactor)
        .property("lightingEnabled", &D::isLightingEnabled, &D::setLightingEnabled)
        .property("sphereMappingEnabled", &D::isSphereMappingEnabled, &D::setSphereMappingEnabled)
        .property("texture", &D::getTexture, &D::setTexture)
        .refPtr();

    // Nothing of its own is exposed beyond the constructor; name and surface come from Material.
    Reflector<SpriteMaterial>("quarn::graphics::SpriteMaterial").base<Material>().constructor<>().refPtr();
}

} // namespace

quarn::reflect::Type* reflectMaterials()
{
    // Material must go first, as both other helpers build on it.
    reflectMaterial();
    reflectShader();
    reflectMaterialKinds();
    // The helpers return nothing, so the type is fetched back from the registry. The string has to
    // match the one given to the Reflector in reflectMaterial, or the lookup would ask for a
    // different type.
    return quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::graphics::Material");
}

} // namespace quarn::graphicsreflectors
