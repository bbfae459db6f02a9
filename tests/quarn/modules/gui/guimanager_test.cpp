/*
 * Checks the manager's static defaults against base colours times a factor, then walks the manager
 * singleton through a hover, a press and a release. The second test sets the window under the
 * mouse itself with setLastIntersectedWindow, so no camera, scene or ray takes part, and
 * CountingWindow turns the hooks that follow into numbers. The manager outlives a test, so
 * GuiTest's teardown clears the hover and press left in it.
 */
#include <gtest/gtest.h>

#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/window.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using quarn::graphics::Color;
using test::GuiTest;
using test::makeWindow;

// Base colours times a factor in single precision; alpha stays 1.
TEST(GuiManagerDefaultsTest, ColoursAreScaledBaseColours)
{
    struct Case
    {
        const char* what;
        Color value;
        Color expected;
    };
    const Case cases[] = {
        {"border", GuiManager::defaultBorderColor(), Color(0, 0, 0, 1)},
        {"disabled", GuiManager::disabledColor(), Color(2.5f, 2.5f, 2.5f, 1)},
        {"fill", GuiManager::defaultFillColor(), Color(4.5f, 0.96f * 4.5f, 0.92f * 4.5f, 1)},
        {"edit fill", GuiManager::defaultEditFillColor(), Color(5, 5, 5, 1)},
        {"highlight", GuiManager::defaultHighlightColor(), Color(5, 4.8f, 4.6f, 1)},
        {"in use", GuiManager::defaultInUseColor(), Color(4, 3.84f, 3.68f, 1)},
        {"text", GuiManager::defaultTextColor(), Color(0, 0, 0, 1)},
        {"link", GuiManager::linkColor(), Color(0, 0, 5, 1)},
        {"check", GuiManager::checkColor(), Color(0, 0, 0, 1)},
    };
    // The colour channels come from a single-precision product, so they get a comparison that
    // tolerates rounding; alpha must not be scaled at all and is compared exactly.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.value.r, c.expected.r) << c.what;
        EXPECT_FLOAT_EQ(c.value.g, c.expected.g) << c.what;
        EXPECT_FLOAT_EQ(c.value.b, c.expected.b) << c.what;
        EXPECT_EQ(c.value.a, 1.0f) << c.what;
    }
    EXPECT_FLOAT_EQ(GuiManager::defaultFillColor().g, 4.32f);
    EXPECT_EQ(GuiManager::defaultBorderWidth(), 1.0f);
    EXPECT_EQ(GuiManager::childZOffset(), 1.0f);
    EXPECT_EQ(GuiManager::defaultFont(), quarn::graphics::Font::courierFont());
}

using GuiManagerTest = GuiTest;

// Counts the hooks the manager calls.
class CountingWindow : public Window
{
public:
    void onMouseEnter() override { ++enters; }
    void onMouseLeave() override { ++leaves; }
    void onLeftDown() override { ++downs; }
    void onLeftUp() override { ++ups; }
    int enters = 0, leaves = 0, downs = 0, ups = 0;
};

TEST_F(GuiManagerTest, ReleasingElsewhereTellsBothWindows)
{
    auto a = makeWindow<CountingWindow>("a", 10, 10);
    auto b = makeWindow<CountingWindow>("b", 10, 10);
    GuiManager& manager = GuiManager::getInstance();
    manager.setLastIntersectedWindow(a.get());
    manager.leftDown(quarn::math::Vector());
    EXPECT_EQ(manager.getPressedWindow(), a.get());
    // Moving the hover to b gives a its first leave. The release then gives a its up and a second
    // leave, because the press began there, and gives b an up although b was never pressed.
    manager.setLastIntersectedWindow(b.get());
    manager.leftUp();
    EXPECT_EQ(a->downs, 1);
    EXPECT_EQ(a->ups, 1);
    EXPECT_EQ(a->leaves, 2);
    EXPECT_EQ(b->ups, 1);
    EXPECT_EQ(manager.getPressedWindow(), nullptr);
    // b is still the hovered window here, so only its disabled state can keep the counts at 0
    // downs and 1 up.
    b->setEnabled(false);
    manager.leftDown(quarn::math::Vector());
    manager.leftUp();
    EXPECT_EQ(b->downs, 0);
    EXPECT_EQ(b->ups, 1);
}

} // namespace
} // namespace quarn::gui
