/*
 * Checks the graphics types both as registered names and as working objects, through Property, the
 * container annotation and Lua scripts. Many tests work with the global Display: they destroy the
 * current one first, let Display::instance() or createDisplay() supply another, and destroy that
 * at the end. Render states, uniforms and scripts are released before the display is destroyed,
 * and this order is kept throughout. The script tests share a fixture that defines a few Lua
 * functions, which the tests then call by name with Values.
 */
#include "quarn/reflectors/graphics/graphicsreflectors.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/color.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/rectangle.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/uniform.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/modules/lua/luascript.h"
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
    // Operators are registered under their C++ spelling, so a lookup needs the exact text, such as
    // "operator+=". The named colours are listed as properties, beside the channels r, g, b and a.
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
    // The enum constants are registered as properties of the class that holds the enum. The script
    // fixture further down relies on this when it reads DisplayBuffer.USAGE_STATIC.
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
                                    "createStencilBufferState", "createTextureState", "createVertexBuffer",
                                    "createIndexBuffer", "createPixelBuffer", "createRenderTarget"},
                                   {"CLEAR_FRAME_BUFFER", "CLEAR_DEPTH_BUFFER", "CLEAR_STENCIL_BUFFER", "CLEAR_ALL",
                                    "width", "height", "renderStateCache"},
                                   0});
    quarn::test::expectRegistered({"quarn::graphics::NullDisplay", {"quarn::graphics::Display"}, {}, {}, 1});
    // The enums themselves are types too, named with the enclosing class in front.
    EXPECT_NE(quarn::test::namedType("quarn::graphics::DisplayBuffer::Usage"), nullptr);
    EXPECT_NE(quarn::test::namedType("quarn::graphics::Display::ClearFlag"), nullptr);
}

TEST(GraphicsReflectorsTest, ColoursAreReadWrittenAndComparedAsValues)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::Color");
    ASSERT_NE(type, nullptr);
    // Values of a type can be turned into text, read from text and compared just where these
    // helpers are registered, so each is asserted before the writer is used.
    ASSERT_NE(type->getReader(), nullptr);
    ASSERT_NE(type->getWriter(), nullptr);
    ASSERT_NE(type->getComparator(), nullptr);
    // RED is static, so it is read with an empty Value in place of the object.
    Value red = type->findOwnProperty("RED")->getValue(Value());
    EXPECT_EQ(red.getValue<Color>(), Color::RED);
    std::ostringstream text;
    type->getWriter()->write(text, red);
    // The channels are written in the order r, g, b, a with a comma and a space between them. Red
    // has full red and full alpha, which gives 1, 0, 0, 1.
    EXPECT_EQ(text.str(), "1, 0, 0, 1");
}

TEST(GraphicsReflectorsTest, TheNullDisplayIsMadeByName)
{
    // Removes a display that an earlier test may have left, so that the one checked below is the
    // one made by name.
    Display::destroyDisplay();
    Display* made = Display::createDisplay("quarn::graphics::NullDisplay");
    // The cast fails for a null pointer as well as for another kind of display, so one check
    // covers both.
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
    // For these two types one member each is looked up, so the check covers the type and that
    // member together.
    EXPECT_NE(quarn::test::namedType("quarn::graphics::TextureUnit")->findOwnProperty("texture"), nullptr);
    EXPECT_NE(quarn::test::namedType("quarn::graphics::TextureState")->findOwnMethod("setTexture"), nullptr);
    // These types are checked by name alone. Several are enums nested in a state class, and their
    // full name includes that class.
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
    // instance() is called straight after the display was destroyed, so it has to supply a new
    // one, and the light state is made by that display.
    quarn::graphics::LightStateRefPtr light(Display::instance().createLightState());
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::LightState");
    ASSERT_NE(type, nullptr);
    quarn::reflect::Property* enabled = type->findOwnProperty("enabled");
    ASSERT_NE(enabled, nullptr);
    enabled->setValue(Value(light.get()), Value(false));
    // The state is asked directly, not through the property, to show that the write reached the
    // object.
    EXPECT_FALSE(light->isEnabled());
    // The state was made by the display, so its reference is given up before the display is
    // destroyed.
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
    // A list property is not filled by setting it as a whole. Its container annotation offers the
    // adder, counter and remover used below.
    const quarn::reflect::ContainerAnnotation* container = uniforms->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr);
    // Wraps a plain pointer; the RefPtr named state keeps the object alive while owner is in use.
    const Value owner(state.get());
    quarn::graphics::UniformRefPtr matrix(quarn::graphics::ShaderProgramState::createModelViewMatrixUniform());
    // The RefPtr itself is wrapped here, not the raw pointer taken with get(), so the adder has to
    // accept a Value that holds the pointer type.
    container->elementAdder()->add(owner, Value(matrix));
    EXPECT_EQ(container->elementCounter()->count(owner), 1u);
    // The test gave the uniform no name; the function that creates it names it "modelViewMatrix".
    // The lookup has to return the very object that was added.
    EXPECT_EQ(state->getFragmentUniformByName("modelViewMatrix"), matrix.get());
    // A model-view matrix differs from object to object, so with this uniform in its list the
    // state has to report per-object uniforms.
    EXPECT_TRUE(state->hasPerObjectUniforms());
    container->elementRemover()->clear(owner);
    EXPECT_TRUE(state->getFragmentUniforms().empty());
    // State and uniform are both let go before the display is destroyed. Clearing the list above
    // did not end the uniform, because matrix still held a reference.
    state = nullptr;
    matrix = nullptr;
    Display::destroyDisplay();
}

} // namespace

namespace {

// Scripts that build render set-ups make their buffers and targets through
// the display and combine texture states, as materials do.
class GraphicsScriptTest : public ::testing::Test
{
protected:
    // Starts each test without a display and with a fresh script. The Lua code fetches the display
    // when one of its functions is called, not while it is loaded.
    void SetUp() override
    {
        Display::destroyDisplay();
        script = new quarn::lua::LuaScript;
        // In target() the variable made is global, so the Lua state holds on to the render target
        // after the call. In makeBuffers() it is local and does not touch that global. The last
        // argument names the chunk.
        script->loadString("function make()\n"
                           "  local d = quarn.graphics.Display.instance()\n"
                           "  local usage = quarn.graphics.DisplayBuffer.USAGE_STATIC\n"
                           "  return { d:createVertexBuffer(usage), d:createIndexBuffer(usage),\n"
                           "           d:createPixelBuffer(usage), d:createRenderTarget() }\n"
                           "end\n"
                           "function makeBuffers()\n"
                           "  local made = make()\n"
                           "  return #made\n"
                           "end\n"
                           "function target()\n"
                           "  made = quarn.graphics.Display.instance():createRenderTarget()\n"
                           "  return made\n"
                           "end\n"
                           "function merge(into, from) into:merge(from) end\n",
                           "render.lua");
        // Loading just compiles the chunk. Lua defines the functions when the chunk runs, so this
        // has to come before the first call().
        script->run();
    }
    void TearDown() override
    {
        // The script goes first, because its Lua state may still refer to objects that the display
        // made. A test may have cleared it already; setting it to null again does nothing.
        script = nullptr;
        Display::destroyDisplay();
    }

    quarn::core::RefPtr<quarn::lua::LuaScript> script;
};

TEST_F(GraphicsScriptTest, ScriptsMakeBuffersAndRenderTargetsThroughTheDisplay)
{
    // The table holds a vertex, an index and a pixel buffer and a render target, so its length is
    // 4.
    EXPECT_EQ(script->call("makeBuffers", {}).getValue<int>(), 4);
    // The Value returned by call() is a temporary, so the pointer is copied into a RefPtr that
    // keeps the target alive beyond this statement.
    quarn::graphics::RenderTargetRefPtr target =
        script->call("target", {}).getValue<quarn::graphics::RenderTargetRefPtr>();
    ASSERT_NE(target, nullptr);
    // Releasing the script closes the Lua state together with its global made. The reference held
    // here is then the last one, and the count falls to 1.
    script = nullptr;
    EXPECT_EQ(target->getReferenceCount(), 1) << "the script's reference went with it";
}

// Only the units of the other state that hold a texture are taken over.
TEST_F(GraphicsScriptTest, ScriptsMergeTextureStates)
{
    quarn::graphics::TextureStateRefPtr into(Display::instance().createTextureState());
    quarn::graphics::TextureStateRefPtr from(Display::instance().createTextureState());
    quarn::graphics::TextureRefPtr kept(new quarn::graphics::Texture);
    quarn::graphics::TextureRefPtr taken(new quarn::graphics::Texture);
    // Different units are used on purpose: unit 0 is filled in the receiving state alone, and unit
    // 2 in the other state alone. After the merge the receiver has to hold both textures.
    into->setTexture(0, kept.get());
    from->setTexture(2, taken.get());
    script->call("merge", {Value(into.get()), Value(from.get())});
    // Unit 0 of the other state is empty, and that must not wipe out the texture here.
    EXPECT_EQ(into->textureUnit(0).getTexture().get(), kept.get());
    EXPECT_EQ(into->textureUnit(2).getTexture().get(), taken.get());
    // The merge goes one way: the other state must not pick up the texture from unit 0 of the
    // receiver.
    EXPECT_EQ(from->textureUnit(0).getTexture().get(), nullptr);
}

} // namespace
