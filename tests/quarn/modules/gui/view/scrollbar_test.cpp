/*
 * Drives a scroll bar through layout, pointer clicks, drags and direct calls, then checks where
 * its thumb lies, which position it reports and which events reach the handlers. The fixture
 * builds a bar at a known pixel and binds recorders to its events. Positions run from 0 to 1 over
 * the overflow, while the thumb is measured in pixels along the bar, and TRAVEL converts between
 * the two. Recorders gather events until they are emptied, so the loops that count events clear
 * them each round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/scrollbar.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using test::Recorder;

// A bar 100 long at pixel (300, 100) over content of 300 with 100 shown:
// overflow 200, thumb 100/300 × 68 long, 45.33 of travel.
class ScrollBarTest : public test::PointerTest
{
protected:
    // The bar's 100 pixels less two arrows of 16 leave a track of 68; the thumb takes a third of
    // it, and the rest is the way it can move.
    static constexpr float TRAVEL = 68.0f - 68.0f / 3.0f;

    // Each call replaces the bar and adds the new one to the scene at the same place, so a test
    // that clicks after several calls has to empty the scene in between.
    void make(bool horizontal, float length = 100.0f, float visible = 100.0f)
    {
        bar = new ScrollBar;
        if (horizontal)
            bar->setOrientation(ScrollBar::ORIENTATION_HORIZONTAL);
        // Both sides get the same length, so a breadth of 16 can only come from the bar itself.
        bar->setWindowModel(WindowModel::create("bar", u"", length, length, 0, 0));
        bar->setTotal(300);
        bar->setVisible(visible);
        bar->layout();
        // World y grows upwards and pixel y downwards, hence -100 for pixel row 100.
        bar->setTranslationXYZ(300, -100, 0);
        scene->addChild(bar.get());
        using namespace scrollevents;
        bar->bind(EVT_SCROLL, scrolls->handler("onScroll"));
        bar->bind(EVT_LINEUP, lineUps->handler("onScroll"));
        bar->bind(EVT_LINEDOWN, lineDowns->handler("onScroll"));
        for (const quarn::core::Identifier& type : {EVT_PAGEUP, EVT_PAGEDOWN, EVT_THUMB})
            bar->bind(type, never->handler("onScroll"));
    }
    // Where the thumb's top (or left) edge lies along the bar.
    float thumbAlong() const
    {
        // A vertical thumb moves down into negative y, so the sign is turned to give a distance
        // that grows towards the end in both orientations.
        const quarn::math::Vector& t = bar->getThumb()->getTranslation();
        return bar->isHorizontal() ? t.x : -t.y;
    }
    // Leaves out the recorder for page and thumb events, which has to stay empty over a whole
    // test.
    void forget()
    {
        for (Recorder* r : {scrolls.get(), lineUps.get(), lineDowns.get()})
            r->received.clear();
    }

    ScrollBarRefPtr bar;
    quarn::core::RefPtr<Recorder> scrolls = new Recorder;
    quarn::core::RefPtr<Recorder> lineUps = new Recorder;
    quarn::core::RefPtr<Recorder> lineDowns = new Recorder;
    quarn::core::RefPtr<Recorder> never = new Recorder;
};

TEST_F(ScrollBarTest, BuildForcesTheBreadthAndPlacesTheParts)
{
    make(false);
    EXPECT_EQ(bar->getWindowModel()->getWidth(), 16.0f);
    EXPECT_EQ(bar->getOverflow(), 200.0f);
    EXPECT_EQ(bar->getUpButton()->getWidgetPath(), "/bar/UpButton");
    EXPECT_EQ(bar->getUpButton()->getWindowModel()->getLabel(), u"^");
    // The arrow's own 16 pixels end flush with the bar: 100 - 16 = 84, downwards.
    EXPECT_EQ(bar->getDownButton()->getTranslation().y, -84.0f);
    EXPECT_NEAR(bar->getThumb()->getWindowModel()->getHeight(), 68.0f / 3.0f, 1e-4f);
    EXPECT_EQ(thumbAlong(), 16.0f);

    make(true);
    EXPECT_EQ(bar->getWindowModel()->getHeight(), 16.0f);
    EXPECT_EQ(bar->getDownButton()->getWindowModel()->getLabel(), u">");
    EXPECT_EQ(bar->getDownButton()->getTranslation().x, 84.0f);
    EXPECT_EQ(bar->getDownButton()->getTranslation().y, 0.0f);
    // Content that all fits still gets a thumb the arrows' size.
    bar->setVisible(1);
    bar->layout();
    // In proportion, 1 of 300 would give a thumb about 0.2 long; 16 is the floor that keeps it
    // large enough to grab.
    EXPECT_EQ(bar->getThumb()->getWindowModel()->getWidth(), 16.0f);
}

// Parts are made once: another build keeps the arrows and the thumb.
TEST_F(ScrollBarTest, ARebuildKeepsTheParts)
{
    make(false);
    Button* up = bar->getUpButton();
    DragableWindow* thumb = bar->getThumb();
    bar->build();
    bar->setWindowModel(WindowModel::create("again", u"", 16, 120, 0, 0));
    EXPECT_EQ(bar->getChildren().size(), 3u);
    EXPECT_EQ(bar->getUpButton(), up);
    EXPECT_EQ(bar->getThumb(), thumb);
    // The new model is 120 long, so the kept arrow has to move to 120 - 16 = 104.
    EXPECT_EQ(bar->getDownButton()->getTranslation().y, -104.0f);
    click(308, 105);
    EXPECT_EQ(lineUps->received.size(), 1u) << "the kept arrow still reaches its handler";
}

// One unit is a pixel of content, so a step is 1/200 = 0.005 of the position. At an end the
// position stays, but the click still sends its scroll event, with a delta of 0, as well as the
// arrow's own event.
TEST_F(ScrollBarTest, ArrowsStepOneUnitAndStopAtTheEnds)
{
    struct Case
    {
        float start;
        bool down;
        float position;
        float delta;
    };
    const Case cases[] = {
        {0.0f, false, 0.0f, 0.0f},     {0.0f, true, 0.005f, 0.005f},  {1.0f, true, 1.0f, 0.0f},
        {1.0f, false, 0.995f, -0.005f}, {0.5f, true, 0.505f, 0.005f},
    };
    make(false);
    for (const Case& c : cases) {
        bar->setPosition(c.start);
        forget();
        // Along the bar these are 90, inside the down arrow (84 to 100), and 5, inside the up
        // arrow (0 to 16).
        click(308, c.down ? 190 : 105);
        EXPECT_NEAR(bar->getPosition(), c.position, 1e-6f) << c.start << " " << c.down;
        EXPECT_NEAR(thumbAlong(), 16.0f + TRAVEL * c.position, 1e-3f) << c.start << " " << c.down;
        ASSERT_EQ(scrolls->received.size(), 1u) << c.start << " " << c.down;
        EXPECT_NEAR(scrolls->received[0].position, c.position, 1e-6f);
        EXPECT_NEAR(scrolls->received[0].delta, c.delta, 1e-6f);
        EXPECT_EQ(scrolls->received[0].widgetPath, "/bar");
        EXPECT_EQ(lineUps->received.size(), c.down ? 0u : 1u);
        EXPECT_EQ(lineDowns->received.size(), c.down ? 1u : 0u);
    }
    EXPECT_TRUE(never->received.empty()) << "page and thumb events are never fired";
}

// A page is the visible length over the overflow, 100/200 = 0.5, so two presses cross the whole
// range.
TEST_F(ScrollBarTest, APressOnTheTrackPagesTowardTheCursor)
{
    struct Case
    {
        bool horizontal;
        float start;
        int x, y;
        float position;
    };
    // The clicked pixels must miss the thumb for every start. At 0 it covers 16 to 38.67 along the
    // bar, at 0.5 it covers 38.67 to 61.33 and at 1 it covers 61.33 to 84; the presses fall at 20
    // or 80.
    const Case cases[] = {
        {false, 0.0f, 308, 180, 0.5f}, // below the thumb
        {false, 0.5f, 308, 180, 1.0f},
        {false, 1.0f, 308, 120, 0.5f}, // above it
        {false, 0.5f, 308, 120, 0.0f},
        {true, 0.0f, 380, 108, 0.5f},  // right of it
        {true, 1.0f, 320, 108, 0.5f},  // left of it
    };
    for (const Case& c : cases) {
        make(c.horizontal);
        bar->setPosition(c.start);
        click(c.x, c.y);
        EXPECT_EQ(manager().getPressedWindow(), nullptr);
        EXPECT_NEAR(bar->getPosition(), c.position, 1e-6f) << c.horizontal << " " << c.start;
        ASSERT_EQ(scrolls->received.size(), 1u);
        EXPECT_NEAR(scrolls->received[0].delta, c.position - c.start, 1e-6f);
        // The next bar takes the same place, and one left behind could catch its click.
        scene->removeAllChildren();
        forget();
    }
}

TEST_F(ScrollBarTest, TheThumbDragsToTheEndsAndStops)
{
    make(false);
    // Grab the thumb, then pull it far beyond each end.
    move(308, 120);
    // Pixel row 120 is 20 along the bar, within the thumb's 16 to 38.67. Were the thumb missed,
    // the press would page instead of drag.
    ASSERT_EQ(manager().getLastIntersectedWindow(), bar->getThumb());
    press();
    struct Step
    {
        int y;
        float position;
        float along;
    };
    for (const Step& s : {Step{400, 1.0f, 16.0f + TRAVEL}, Step{0, 0.0f, 16.0f}}) {
        move(308, s.y);
        // Handlers get their events when the queue runs, not during the move.
        drainQueue();
        EXPECT_EQ(bar->getPosition(), s.position) << s.y;
        EXPECT_NEAR(thumbAlong(), s.along, 1e-3f) << s.y;
        ASSERT_FALSE(scrolls->received.empty());
        EXPECT_EQ(scrolls->received.back().position, s.position);
    }
    release();
    // Exactly to the middle, as the worked example drags it.
    bar->setThumbPosition(-(16.0f + TRAVEL / 2.0f));
    EXPECT_NEAR(bar->getPosition(), 0.5f, 1e-6f);
}

// A track no longer than the thumb leaves nothing to divide by.
TEST_F(ScrollBarTest, NoRoomToTravelKeepsThePosition)
{
    // 48 less two arrows leaves a track of 16, which the thumb fills, and 300 shown of 300 leaves
    // no overflow either. Both divisors are 0.
    make(false, 48.0f, 300.0f);
    bar->setPosition(0.4f);
    bar->setThumbPosition(-30.0f);
    EXPECT_EQ(bar->getPosition(), 0.4f);
    EXPECT_EQ(thumbAlong(), 16.0f);
    drainQueue();
    // The event is still sent; its numbers must be the kept position and a delta of 0 rather than
    // the result of 0/0.
    ASSERT_EQ(scrolls->received.size(), 1u);
    EXPECT_FALSE(std::isnan(scrolls->received[0].position));
    EXPECT_EQ(scrolls->received[0].delta, 0.0f);
}

} // namespace
} // namespace quarn::gui
