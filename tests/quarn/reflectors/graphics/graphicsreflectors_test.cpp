#include "quarn/reflectors/graphics/graphicsreflectors.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/graphics/color.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/rectangle.h"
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
