/*
 * Drives a check box through the GUI manager and checks its toggling, its fills and textures, and
 * the layout of its box and label. SetUp() creates one unchecked box and binds a Recorder; drive()
 * plays hover and mouse steps, and fired() runs the event queue and hands over the values received
 * since its last call. Changes to the box's size reach the built parts through recreate() or
 * removeDecoration().
 */
#include <gtest/gtest.h>

#include <string>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "tests/quarn/modules/gui/guifixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::gui {
namespace {

using quarn::math::Vector;
using test::GuiTest;
using test::Recorder;

class CheckBoxTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        box = new CheckBox;
        // The model is made smaller than its content on purpose: the tests of the built size rely
        // on it having to grow.
        box->setWindowModel(WindowModel::create("check", u"Check", 1, 1, 0, 0));
        box->bind(commandevents::EVT_CHECKBOX, recorder->handler("onCommand"));
    }
    void drive(const std::string& steps)
    {
        GuiManager& manager = GuiManager::getInstance();
        for (char step : steps) {
            switch (step) {
            case 'h': manager.setLastIntersectedWindow(box.get()); break;
            case 'o': manager.setLastIntersectedWindow(nullptr); break;
            case 'd': manager.leftDown(Vector()); break;
            case 'u': manager.leftUp(); break;
            }
        }
    }
    std::vector<std::int32_t> fired()
    {
        runQueue();
        std::vector<std::int32_t> values;
        // Each event carries the new state, 1 for checked and 0 for unchecked.
        for (const auto& r : recorder->received)
            values.push_back(r.integer);
        // Emptied on each call, so every comparison sees just the events since the one before.
        recorder->received.clear();
        return values;
    }
    const quarn::graphics::Color& boxFill() const { return box->getBoxRectangle()->getFillColor(); }

    CheckBoxRefPtr box;
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
};

TEST_F(CheckBoxTest, ClicksToggleAndFireOnce)
{
    struct Case
    {
        const char* steps;
        bool checked;
        std::vector<std::int32_t> events;
        std::int32_t state;
    };
    // The cases share one box and are not reset, so their order matters. The second has no 'h'
    // because the cursor is still over the box, and it unticks what the first ticked. The fifth
    // ends with the mouse held off the box, and the last releases it there, which leaves the box
    // checked and fires nothing.
    const Case cases[] = {
        {"hdu", true, {1}, CheckBox::STATE_CHECKED},
        {"du", false, {0}, CheckBox::STATE_UNCHECKED},
        {"dou", false, {}, CheckBox::STATE_UNCHECKED},
        {"hdohu", true, {1}, CheckBox::STATE_CHECKED},
        {"hdo", true, {}, CheckBox::STATE_CHECKED_PRESSED_OFF},
        {"u", true, {}, CheckBox::STATE_CHECKED},
    };
    for (const Case& c : cases) {
        drive(c.steps);
        EXPECT_EQ(box->isChecked(), c.checked) << c.steps;
        EXPECT_EQ(fired(), c.events) << c.steps;
        EXPECT_EQ(box->getVisualState(), c.state) << c.steps;
    }
}

TEST_F(CheckBoxTest, FillsFollowThePressAndTheCursor)
{
    drive("hd");
    EXPECT_EQ(boxFill(), GuiManager::defaultHighlightColor());
    drive("o");
    // Held off the box, the fill falls back to that of the unchecked state, since nothing has
    // toggled yet.
    EXPECT_EQ(boxFill(), GuiManager::defaultEditFillColor());
    drive("hu");
    EXPECT_EQ(boxFill(), GuiManager::checkColor());
}

TEST_F(CheckBoxTest, SettingCheckedFiresNothing)
{
    box->setChecked(true);
    EXPECT_EQ(box->getVisualState(), CheckBox::STATE_CHECKED);
    box->setChecked(false);
    // The queue is run before looking, so an event that was merely posted would show up as well.
    EXPECT_TRUE(fired().empty());
}

TEST_F(CheckBoxTest, BuildGrowsTheModelAndPlacesBoxAndLabel)
{
    EXPECT_EQ(box->getWindowModel()->getWidth(), 12.0f);
    EXPECT_EQ(box->getWindowModel()->getHeight(), 12.0f);
    EXPECT_TRUE(box->getRectangle()->getFillShader()->getLightState()->isEnabled());
    EXPECT_EQ(box->getRectangle()->getFillColor().a, 0.0f);
    EXPECT_EQ(box->getBoxNode()->getTranslation().x, 2.0f);
    EXPECT_EQ(box->getLabelNode()->getTranslation().x, 12.0f);
    EXPECT_EQ(box->getLabelText()->getText(), u"Check");
    box->boxWidth = 20;
    box->boxHeight = 20;
    box->recreate();
    // The box plus a margin of 2 on both sides: 20 + 4 = 24. The label starts where that ends and
    // is not counted in the model's width.
    EXPECT_EQ(box->getWindowModel()->getWidth(), 24.0f);
    EXPECT_EQ(box->getWindowModel()->getHeight(), 24.0f);
    EXPECT_EQ(box->getLabelNode()->getTranslation().x, 24.0f);
    EXPECT_EQ(box->getBoxRectangle()->getWidth(), 20.0f);
    // Box and label only: a rebuild has to replace the earlier nodes, not add to them.
    EXPECT_EQ(box->getChildren().size(), 2u);
}

// A check box that wears pictures is its box alone; the click still toggles.
TEST_F(CheckBoxTest, WithoutDecorationTheBoxCoversTheCheckBox)
{
    box->boxWidth = 30;
    box->boxHeight = 10;
    box->recreate();
    box->removeDecoration();
    EXPECT_EQ(box->getLabelNode(), nullptr);
    EXPECT_EQ(box->getChildren().size(), 1u);
    EXPECT_EQ(box->getBoxNode()->getTranslation().x, 0.0f);
    EXPECT_EQ(box->getBoxNode()->getTranslation().y, 0.0f);
    // Exactly the box, without the margin; the decorated size would be 34 by 14.
    EXPECT_EQ(box->getWindowModel()->getWidth(), 30.0f);
    EXPECT_EQ(box->getWindowModel()->getHeight(), 10.0f);
    EXPECT_EQ(box->getRectangle()->getWidth(), 30.0f);
    drive("hdu");
    EXPECT_EQ(fired(), std::vector<std::int32_t>{1});
    // A rebuild brings the margin and the label back.
    box->recreate();
    EXPECT_EQ(box->getBoxNode()->getTranslation().x, 2.0f);
    EXPECT_NE(box->getLabelNode(), nullptr);
}

// The box is drawn among the windows, in their order, and takes a size
// set after it was built when the decoration goes.
TEST_F(CheckBoxTest, TheBoxIsDrawnAsTheWindowsAreAtTheSizeSetLater)
{
    box->boxWidth = 64;
    box->boxHeight = 48;
    // No recreate() comes before this, so removeDecoration() itself has to pick up the new size.
    box->removeDecoration();
    EXPECT_EQ(box->getBoxRectangle()->getWidth(), 64.0f);
    EXPECT_EQ(box->getBoxRectangle()->getHeight(), 48.0f);
    quarn::graphics::Shader* fill = box->getBoxRectangle()->getFillShader();
    ASSERT_NE(fill->getDepthBufferState(), nullptr);
    // Comparing always and writing no depth leaves the drawing order to decide what covers what; a
    // depth test could hide the box behind a window drawn before it.
    EXPECT_EQ(fill->getDepthBufferState()->getFunction(), quarn::graphics::DepthBufferState::COMPARE_ALWAYS);
    EXPECT_FALSE(fill->getDepthBufferState()->isWritable());
    ASSERT_NE(fill->getAlphaBlendState(), nullptr);
    EXPECT_TRUE(fill->getAlphaBlendState()->isEnabled());
}

TEST_F(CheckBoxTest, TexturesStayWhilePressed)
{
    auto yes = quarn::test::stubTexture(), no = quarn::test::stubTexture();
    box->setCheckedTexture(yes.get());
    box->setUncheckedTexture(no.get());
    box->recreate();
    // Kept across the click below, so the toggle must change the texture in this same state
    // object; a newly installed one would leave the old picture here.
    auto* state = box->getBoxRectangle()->getFillShader()->getOrCreateTextureState();
    EXPECT_EQ(state->textureUnit(0).getTexture().get(), no.get());
    // A copy, because boxFill() returns a reference: held as one, it could be compared with itself
    // and the check would prove nothing.
    const quarn::graphics::Color before = boxFill();
    drive("hd");
    EXPECT_EQ(boxFill(), before) << "no highlight over a texture";
    drive("u");
    EXPECT_EQ(state->textureUnit(0).getTexture().get(), yes.get());
}

TEST_F(CheckBoxTest, DisablingGreysBorderLabelAndCheckedFill)
{
    box->setChecked(true);
    box->setEnabled(false);
    EXPECT_EQ(box->getBoxRectangle()->getBorderColor(), GuiManager::disabledColor());
    EXPECT_EQ(box->getLabelText()->getColor(), GuiManager::disabledColor());
    EXPECT_EQ(boxFill(), GuiManager::disabledColor());
    box->setEnabled(true);
    EXPECT_EQ(box->getBoxRectangle()->getBorderColor(), GuiManager::defaultBorderColor());
    // The check colour comes back without another setChecked(), so disabling has changed the look
    // and not the value.
    EXPECT_EQ(boxFill(), GuiManager::checkColor());
}

// The menus set both colours; boxes greyed or ticked afterwards wear them.
TEST_F(CheckBoxTest, SetDisabledAndCheckColoursReachLaterStates)
{
    // Both colours are static and shared with other tests, so they are saved here and put back at
    // the end. The checks in between are EXPECT, which does not leave the function on a failure,
    // so the restore is still reached.
    const quarn::graphics::Color disabled = GuiManager::disabledColor();
    const quarn::graphics::Color check = GuiManager::checkColor();
    GuiManager::setDisabledColor(quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Components above 1 also show that the colour is passed on without being clamped.
    GuiManager::setCheckColor(quarn::graphics::Color(5.0f, 5.0f, 5.0f, 1.0f));
    box->setChecked(true);
    EXPECT_EQ(boxFill(), quarn::graphics::Color(5.0f, 5.0f, 5.0f, 1.0f));
    box->setEnabled(false);
    EXPECT_EQ(boxFill(), quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(box->getLabelText()->getColor(), quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1.0f));
    GuiManager::setDisabledColor(disabled);
    GuiManager::setCheckColor(check);
}

} // namespace
} // namespace quarn::gui
