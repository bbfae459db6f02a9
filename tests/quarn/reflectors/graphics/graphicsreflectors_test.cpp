#include "quarn/reflectors/graphics/graphicsreflectors.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/color.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/rectangle.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniform.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::reflect::Value;

TEST(GraphicsReflectorsTest, EveryClassIsRegisteredWithItsMembers)
{
    quarn::test::expectRegistered({"quarn::graphics::Color",
                                   {},
                                   {"clamp", "operator+=", "operator*", "operator*="},
                                   {"r", "g", "b", "a", "BLACK", "WHITE", "RED", "GREEN", "BLUE", "CYAN", "MAGENTA",
                                    "YELLOW", "GRAY"},
                                   6});
    quarn::test::expectRegistered({"quarn::graphics::Rectangle",
                                   {},
                                   {},
                                   {"left", "top", "right", "bottom", "width", "height"},
                                   3});
    quarn::test::expectRegistered({"quarn::graphics::Viewport", {}, {}, {}, 1});
    quarn::test::expectRegistered({"quarn::graphics::DisplayMode",
                                   {},
                                   {},
                                   {"fullscreen", "vsync", "frequency", "depthBits", "stencilBits",
                                    "multisampleBuffers", "multisampleSamples"},
                                   3});
    quarn::test::expectRegistered({"quarn::graphics::DisplayBuffer",
                                   {"quarn::core::Buffer"},
                                   {"compile"},
                                   {"USAGE_STATIC", "USAGE_DYNAMIC"},
                                   0});
    quarn::test::expectRegistered({"quarn::graphics::Display",
                                   {},
                                   {"instance", "createDisplay", "destroyDisplay", "displayCreated", "clear", "open",
                                    "close", "isOpen", "update", "beginScene", "endScene", "setAmbient",
                                    "createAlphaBlendState", "createAlphaTestState", "createCullState",
                                    "createDepthBufferState", "createFillState", "createFogState", "createLightState",
                                    "createMaterialState", "createShadeState", "createShaderProgramState",
                                    "createStencilBufferState", "createTextureState"},
                                   {"CLEAR_FRAME_BUFFER", "CLEAR_DEPTH_BUFFER", "CLEAR_STENCIL_BUFFER", "CLEAR_ALL",
                                    "width", "height", "renderStateCache"},
                                   0});
    quarn::test::expectRegistered({"quarn::graphics::NullDisplay", {"quarn::graphics::Display"}, {}, {}, 1});
    EXPECT_NE(quarn::test::namedType("quarn::graphics::DisplayBuffer::Usage"), nullptr);
    EXPECT_NE(quarn::test::namedType("quarn::graphics::Display::ClearFlag"), nullptr);
}

TEST(GraphicsReflectorsTest, ColoursAreReadWrittenAndComparedAsValues)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::Color");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->getReader(), nullptr);
    ASSERT_NE(type->getWriter(), nullptr);
    ASSERT_NE(type->getComparator(), nullptr);
    Value red = type->findOwnProperty("RED")->getValue(Value());
    EXPECT_EQ(red.getValue<Color>(), Color::RED);
    std::ostringstream text;
    type->getWriter()->write(text, red);
    EXPECT_EQ(text.str(), "1, 0, 0, 1");
}

TEST(GraphicsReflectorsTest, TheNullDisplayIsMadeByName)
{
    Display::destroyDisplay();
    Display* made = Display::createDisplay("quarn::graphics::NullDisplay");
    EXPECT_NE(dynamic_cast<quarn::graphics::NullDisplay*>(made), nullptr);
    Display::destroyDisplay();
}

} // namespace

namespace {

TEST(GraphicsReflectorsTest, RenderStatesShadersAndMaterialsAreRegistered)
{
    quarn::test::expectRegistered(
        {"quarn::graphics::RenderState", {"quarn::core::RefCounted"}, {"clone"}, {}, 0});
    quarn::test::expectRegistered({"quarn::graphics::RenderStateCache", {}, {"invalidate"}, {}, 0});
    quarn::test::expectRegistered({"quarn::graphics::DepthBufferState",
                                   {"quarn::graphics::RenderState"},
                                   {},
                                   {"COMPARE_ALWAYS", "COMPARE_LESS", "COMPARE_LESS_EQUAL", "COMPARE_GREATER",
                                    "COMPARE_GREATER_EQUAL", "COMPARE_EQUAL", "COMPARE_NOT_EQUAL", "COMPARE_NEVER",
                                    "function", "enabled", "writable", "polygonOffsetFactor", "polygonOffsetUnits"},
                                   0});
    quarn::test::expectRegistered({"quarn::graphics::LightState", {"quarn::graphics::RenderState"}, {}, {"enabled"}, 0});
    quarn::test::expectRegistered({"quarn::graphics::DefaultMaterial",
                                   {"quarn::graphics::Material"},
                                   {},
                                   {"ambient", "diffuse", "specular", "shininess", "sourceBlendFactor",
                                    "destinationBlendFactor", "lightingEnabled", "sphereMappingEnabled", "texture"},
                                   1});
    quarn::test::expectRegistered({"quarn::graphics::ShaderProgramState",
                                   {"quarn::graphics::RenderState"},
                                   {"getVertexUniformByName", "getFragmentUniformByName",
                                    "createProjectionMatrixUniform", "createViewMatrixUniform",
                                    "createModelViewMatrixUniform", "createModelViewProjectionMatrixUniform"},
                                   {"vertexProgram", "fragmentProgram", "vertexUniforms", "fragmentUniforms"},
                                   0});
    EXPECT_NE(quarn::test::namedType("quarn::graphics::TextureUnit")->findOwnProperty("texture"), nullptr);
    EXPECT_NE(quarn::test::namedType("quarn::graphics::TextureState")->findOwnMethod("setTexture"), nullptr);
    for (const char* name :
         {"quarn::graphics::AlphaBlendState::BlendFactor", "quarn::graphics::AlphaTestState::AlphaCompareFunction",
          "quarn::graphics::StencilBufferState::StencilOperation", "quarn::graphics::CullState::Mode",
          "quarn::graphics::FillState::FillMode", "quarn::graphics::FogState::Mode",
          "quarn::graphics::LogicalBlendState::BlendOperation", "quarn::graphics::ShadeState::Mode",
          "quarn::graphics::TextureUnit::Wrap", "quarn::graphics::TextureState", "quarn::graphics::ShaderProgramState",
          "quarn::graphics::Shader", "quarn::graphics::MultiPassShader", "quarn::graphics::CompositeMaterial",
          "quarn::graphics::SpriteMaterial", "quarn::graphics::Surface"})
        EXPECT_NE(quarn::test::namedType(name), nullptr) << name;
}

TEST(GraphicsReflectorsTest, ScriptsSetStatePropertiesThroughTheChangeProtocol)
{
    Display::destroyDisplay();
    quarn::graphics::LightStateRefPtr light(Display::instance().createLightState());
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::LightState");
    ASSERT_NE(type, nullptr);
    quarn::reflect::Property* enabled = type->findOwnProperty("enabled");
    ASSERT_NE(enabled, nullptr);
    enabled->setValue(Value(light.get()), Value(false));
    EXPECT_FALSE(light->isEnabled());
    light = nullptr;
    Display::destroyDisplay();
}

TEST(GraphicsReflectorsTest, ScriptsFillTheUniformListsOfAShaderProgramState)
{
    Display::destroyDisplay();
    quarn::graphics::ShaderProgramStateRefPtr state(Display::instance().createShaderProgramState());
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::ShaderProgramState");
    ASSERT_NE(type, nullptr);
    quarn::reflect::Property* uniforms = type->findOwnProperty("fragmentUniforms");
    ASSERT_NE(uniforms, nullptr);
    const quarn::reflect::ContainerAnnotation* container = uniforms->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr);
    const Value owner(state.get());
    quarn::graphics::UniformRefPtr matrix(quarn::graphics::ShaderProgramState::createModelViewMatrixUniform());
    container->elementAdder()->add(owner, Value(matrix));
    EXPECT_EQ(container->elementCounter()->count(owner), 1u);
    EXPECT_EQ(state->getFragmentUniformByName("modelViewMatrix"), matrix.get());
    EXPECT_TRUE(state->hasPerObjectUniforms());
    container->elementRemover()->clear(owner);
    EXPECT_TRUE(state->getFragmentUniforms().empty());
    state = nullptr;
    matrix = nullptr;
    Display::destroyDisplay();
}

} // namespace
