/*
 * Checks how a slider turns thumb positions into values and back, when it sends events and how its
 * labels share the height. The fixture makes a slider with or without labels and binds a recorder;
 * fired() then runs the event queue and hands over the values sent since its last call. Dragging
 * changes both thumb and value, while setValue() changes the value alone.
 */
#include <gtest/gtest.h>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/slider.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using test::GuiTest;
using test::Recorder;

class SliderTest : public GuiTest
{
protected:
    // The worked example's geometry: 200 wide, thumb 10, range -250..250.
    void make(bool labelsHidden)
    {
        slider = new Slider(labelsHidden);
        slider->setWindowModel(WindowModel::create("slider", u"", 200, 30, 0, 0));
        slider->bind(commandevents::EVT_SLIDER, recorder->handler("onCommand"));
    }
    // Empties the recorder as well, so each check sees just the events since the one before.
    std::vector<std::int32_t> fired()
    {
        runQueue();
        std::vector<std::int32_t> values;
        for (const auto& r : recorder->received)
            values.push_back(r.integer);
        recorder->received.clear();
        return values;
    }
    float thumbX() const { return slider->getThumb()->getTranslation().x; }

    SliderRefPtr slider;
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
};

TEST_F(SliderTest, WorkedExample)
{
    make(true);
    EXPECT_EQ(slider->getChildren().size(), 2u) << "the bar and the thumb";
    EXPECT_NEAR(thumbX(), 93.0f, 1e-3f);
    // The thumb keeps 2 pixels free above and below: 30 - 4 = 26. The bar does the same at its
    // ends, 200 - 4 = 196.
    EXPECT_EQ(slider->getThumb()->getWindowModel()->getHeight(), 26.0f);
    EXPECT_EQ(slider->getThumb()->getTranslation().z, 3.0f);
    EXPECT_EQ(slider->getBar()->getWindowModel()->getWidth(), 196.0f);
    EXPECT_EQ(slider->getBar()->getTranslation().y, -13.0f);
    // A drag goes to the nearest step it allows, so 95 lands on 93 and the value is read from
    // there.
    slider->dragThumb(95);
    EXPECT_NEAR(thumbX(), 93.0f, 1e-3f);
    EXPECT_EQ(slider->getValue(), -4);
    EXPECT_EQ(fired(), (std::vector<std::int32_t>{-4}));
}

TEST_F(SliderTest, DraggingPastTheEndsClamps)
{
    make(true);
    struct Case
    {
        float x;
        float snapped;
        std::int32_t value;
    };
    // The cases build on each other: every one changes the value the last one left, so every one
    // sends an event. The right end is 200 - 4 - 10 = 186, where the value is 245, although
    // setValue() can reach 250.
    for (const Case& c : {Case{-40, 0, -250}, Case{500, 186, 245}, Case{95.1f, 93, -4}}) {
        slider->dragThumb(c.x);
        EXPECT_NEAR(thumbX(), c.snapped, 1e-3f) << c.x;
        EXPECT_EQ(slider->getValue(), c.value) << c.x;
        // The handler reads its event when the queue runs.
        EXPECT_EQ(fired(), (std::vector<std::int32_t>{c.value})) << c.x;
    }
    slider->dragThumb(95.15f);
    EXPECT_TRUE(fired().empty()) << "within one step";
}

// The second argument keeps a change silent. 900 is held to 250 and sent, 250 again is no change,
// and 7 is set silently, so a single event is left.
TEST_F(SliderTest, SetValueClampsAndFiresOnlyOnChange)
{
    make(false);
    slider->setValue(900, false);
    EXPECT_EQ(slider->getValue(), 250);
    EXPECT_EQ(slider->getValueLabel()->getText(), u"250");
    slider->setValue(250, false);
    slider->setValue(7, true);
    EXPECT_EQ(slider->getValueLabel()->getText(), u"7");
    EXPECT_EQ(fired(), (std::vector<std::int32_t>{250}));
    EXPECT_EQ(thumbX(), 93.0f) << "setValue does not move the thumb";
    slider->setMinimum(100);
    // Raising the minimum does not pull the value along: 7 stays below 100. The thumb is placed
    // anew, though, and stops at the left end.
    EXPECT_EQ(slider->getValue(), 7);
    EXPECT_EQ(slider->getMinimumLabel()->getText(), u"100");
    EXPECT_EQ(thumbX(), 0.0f);
}

TEST_F(SliderTest, LabelsSitUnderTheBarUntilHidden)
{
    make(false);
    EXPECT_EQ(slider->getChildren().size(), 5u);
    // The font size is the height the label row takes off the bottom, so the thumb shrinks by it
    // until the labels are hidden.
    const float a = float(GuiManager::defaultFont()->getSize());
    EXPECT_EQ(slider->getMinimumLabel()->getTranslation().x, 2.0f);
    EXPECT_EQ(slider->getMinimumLabel()->getTranslation().y, -(30.0f - a));
    EXPECT_EQ(slider->getThumb()->getWindowModel()->getHeight(), 30.0f - a - 4.0f);
    slider->hideLabels();
    EXPECT_EQ(slider->getChildren().size(), 2u);
    EXPECT_EQ(slider->getThumb()->getWindowModel()->getHeight(), 26.0f);
    slider->setValue(3, true);
    // The hidden label is no longer kept up to date and still shows the text from before.
    EXPECT_EQ(slider->getValueLabel()->getText(), u"0");
}

// An empty range has no steps to divide into.
TEST_F(SliderTest, AnEmptyRangeKeepsTheThumbLeftAndTheValue)
{
    make(true);
    slider->setMinimum(0);
    slider->setMaximum(0);
    slider->layoutThumb();
    EXPECT_EQ(thumbX(), 0.0f);
    // With no range the thumb is put back to the left, the value stays and no event is sent.
    slider->dragThumb(120);
    EXPECT_EQ(thumbX(), 0.0f);
    EXPECT_EQ(slider->getValue(), 0);
    EXPECT_TRUE(fired().empty());
}

TEST_F(SliderTest, TheThumbDragsThroughTheManager)
{
    make(true);
    GuiManager& manager = GuiManager::getInstance();
    manager.setLastIntersectedWindow(slider->getThumb());
    // Grabbed 3 pixels right of the thumb's origin (world x 93).
    manager.leftDown(quarn::math::Vector(96, -5, 3));
    // The grab offset of 3 is taken off, so 98 asks for 95 and snaps to 93, as in the worked
    // example.
    manager.dragTo(quarn::math::Vector(98, -5, 3));
    EXPECT_EQ(slider->getValue(), -4);
    // Disabled with the button still down: the drag under way has to stop having an effect, too.
    slider->getThumb()->setEnabled(false);
    manager.dragTo(quarn::math::Vector(190, -5, 3));
    EXPECT_EQ(slider->getValue(), -4) << "a disabled thumb does not drag";
}

} // namespace
} // namespace quarn::gui
