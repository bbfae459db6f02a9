/*
 * Checks how a scrolled window fits a client of changing size into its view: which bars it shows,
 * how long they are, where the client lies and how it is clipped. Tests set the client's size and
 * call for a layout, then read the bars, the client's translation and its clip rectangle. Control
 * also runs the other way, where dragging a thumb or clicking an arrow moves the client. Both bars
 * exist all the time and count as shown only while they are children of the scrolled window.
 */
#include <gtest/gtest.h>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/scrolledwindow.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using quarn::math::Vector;

// A 200 × 100 scrolled window at the top-left pixel.
class ScrolledWindowTest : public test::PointerTest
{
protected:
    void SetUp() override
    {
        // Goes first, as the scene used below belongs to the base fixture.
        PointerTest::SetUp();
        scrolled = new ScrolledWindow;
        scrolled->setWindowModel(WindowModel::create("scrolled", u"", 200, 100, 0, 0));
        scene->addChild(scrolled.get());
    }
    Window* client() const { return scrolled->getClientWindow(); }
    // The layout is asked for explicitly, so bars and clipping match the new size before a test
    // looks at them.
    void content(float width, float height)
    {
        client()->setSize(width, height);
        scrolled->layout();
    }
    // A bar that isn't needed is taken out of the tree rather than destroyed, so its parent tells
    // whether it is shown.
    bool shows(ScrollBar* bar) const { return bar->getParent() == scrolled.get(); }

    ScrolledWindowRefPtr scrolled;
};

TEST_F(ScrolledWindowTest, WorkedExample)
{
    // Only the height overflows: 180 still fits beside the 16-pixel bar, in 200 - 16 = 184.
    content(180, 300);
    ScrollBar* vertical = scrolled->getVerticalScrollBar();
    ASSERT_TRUE(shows(vertical));
    EXPECT_FALSE(shows(scrolled->getHorizontalScrollBar()));
    EXPECT_EQ(vertical->getTranslation().x, 184.0f);
    EXPECT_EQ(vertical->getTranslation().y, 0.0f);
    EXPECT_EQ(vertical->getWindowModel()->getHeight(), 100.0f);
    EXPECT_EQ(vertical->getTotal(), 300.0f);
    EXPECT_EQ(vertical->getVisible(), 100.0f);
    EXPECT_EQ(vertical->getOverflow(), 200.0f);
    const float thumb = vertical->getThumb()->getWindowModel()->getHeight();
    // The track is 100 - 2 × 16 = 68, and a third of the content is visible: 68 × 100/300.
    EXPECT_NEAR(thumb, 22.67f, 0.01f);

    // Drag the thumb to the middle of its travel through the manager.
    DragableWindow* grip = vertical->getThumb();
    const Vector origin = grip->translationAbsolute();
    // Names the window under the cursor directly, so the drag needs no pixel hit.
    manager().setLastIntersectedWindow(grip);
    manager().leftDown(origin);
    // The grab was at the thumb's origin, so the target is where that origin should end: 16 + (68
    // - 22.67)/2 = 38.67 below the top.
    manager().dragTo(Vector(origin.x, -(16.0f + (68.0f - thumb) / 2.0f), origin.z));
    manager().leftUp();
    drainQueue();
    EXPECT_NEAR(vertical->getPosition(), 0.5f, 1e-5f);
    // Half of the 200 overflow; the client moves up, in positive y, to bring lower content into
    // view.
    EXPECT_NEAR(client()->getTranslation().y, 100.0f, 1e-3f);
    // (0, 0, 183, 99) of the scrolled window, in the scrolled client's own
    // coordinates.
    const ClipRectangle& clip = client()->getClipRectangle();
    EXPECT_EQ(clip.left, 0.0f);
    EXPECT_NEAR(clip.top, 100.0f, 1e-3f);
    EXPECT_EQ(clip.right, 183.0f);
    EXPECT_NEAR(clip.bottom, 199.0f, 1e-3f);

    // One arrow click moves the content one pixel.
    click(190, 95);
    EXPECT_NEAR(client()->getTranslation().y, 101.0f, 1e-3f);
}

// A bar takes 16 pixels from the other direction and can so call for the second one. At 201 × 100
// the horizontal bar leaves 84 of height, too little for 100, so both appear; at 201 × 84 the
// height just fits and one is enough. Likewise 184 fits beside a vertical bar and 185 does not.
TEST_F(ScrolledWindowTest, BarsAppearWhereTheClientDoesNotFit)
{
    struct Case
    {
        float width, height;
        bool vertical, horizontal;
    };
    const Case cases[] = {
        {200, 100, false, false}, {201, 100, true, true}, {201, 84, false, true}, {201, 85, true, true},
        {180, 101, true, false},  {184, 300, true, false}, {185, 101, true, true}, {200, 300, true, true},
        {10, 10, false, false},
    };
    // One window runs through all cases, so bars must go away as well as appear: the last case
    // fits after one that needed both.
    for (const Case& c : cases) {
        content(c.width, c.height);
        ScrollBar* v = scrolled->getVerticalScrollBar();
        ScrollBar* h = scrolled->getHorizontalScrollBar();
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        ASSERT_EQ(shows(v), c.vertical) << what;
        ASSERT_EQ(shows(h), c.horizontal) << what;
        // Clip edges are inclusive, so a view 184 wide ends at 183; the view size is the edge plus
        // one.
        const float right = c.vertical ? 183 : 199;
        const float bottom = c.horizontal ? 83 : 99;
        EXPECT_EQ(scrolled->viewWidth(), right + 1) << what;
        EXPECT_EQ(scrolled->viewHeight(), bottom + 1) << what;
        EXPECT_EQ(client()->getClipRectangle(), (ClipRectangle{0, 0, right, bottom})) << what;
        if (c.vertical) {
            // With both bars shown each stops 16 short, so that they don't overlap in the corner.
            EXPECT_EQ(v->getWindowModel()->getHeight(), c.horizontal ? 84.0f : 100.0f) << what;
            EXPECT_EQ(v->getVisible(), bottom + 1) << what;
        }
        if (c.horizontal) {
            EXPECT_EQ(h->getTranslation().y, -84.0f) << what;
            EXPECT_EQ(h->getWindowModel()->getWidth(), c.vertical ? 184.0f : 200.0f) << what;
            EXPECT_EQ(h->getTotal(), c.width) << what;
            EXPECT_EQ(h->getVisible(), right + 1) << what;
        }
    }
}

TEST_F(ScrolledWindowTest, ShrinkingTheClientMovesItBackWithoutEvents)
{
    // Both bars show, leaving a view of 184 × 84. The overflow is 216 each way: 400 - 184 and 300
    // - 84.
    content(400, 300);
    auto recorder = quarn::core::RefPtr<test::Recorder>(new test::Recorder);
    ScrollBar* vertical = scrolled->getVerticalScrollBar();
    ScrollBar* horizontal = scrolled->getHorizontalScrollBar();
    // Far beyond the end on purpose; the thumb stops there. Down is negative for the vertical bar,
    // right is positive for the horizontal one.
    vertical->setThumbPosition(-1000);
    horizontal->setThumbPosition(1000);
    drainQueue();
    EXPECT_EQ(client()->getTranslation().y, 216.0f);
    EXPECT_EQ(client()->getTranslation().x, -216.0f);
    // Bound only after the drags' events have run, so whatever is recorded comes from the calls
    // below.
    vertical->bind(scrollevents::EVT_SCROLL, recorder->handler("onScroll"));
    horizontal->bind(scrollevents::EVT_SCROLL, recorder->handler("onScroll"));
    vertical->setPosition(0.5f);
    content(300, 150);
    // No empty space below or right of the content, and the bars at the end.
    EXPECT_EQ(client()->getTranslation().y, 66.0f);
    EXPECT_EQ(client()->getTranslation().x, -116.0f);
    EXPECT_EQ(vertical->getPosition(), 1.0f);
    EXPECT_EQ(horizontal->getPosition(), 1.0f);
    // Everything fits now, so the offsets and the vertical bar's position return to 0.
    content(100, 50);
    EXPECT_EQ(client()->getTranslation().x, 0.0f);
    EXPECT_EQ(client()->getTranslation().y, 0.0f);
    EXPECT_EQ(vertical->getPosition(), 0.0f);
    drainQueue();
    EXPECT_TRUE(recorder->received.empty());
}

TEST_F(ScrolledWindowTest, WithoutHorizontalScrollingTheClientTakesTheViewWidth)
{
    // With this direction off, the client is made as wide as the view, whether it was wider or
    // narrower. The vertical bar still takes its 16, which gives 184.
    scrolled->setHorizontalScrolling(false);
    for (float width : {500.0f, 20.0f}) {
        content(width, 300);
        EXPECT_FALSE(shows(scrolled->getHorizontalScrollBar())) << width;
        EXPECT_TRUE(shows(scrolled->getVerticalScrollBar())) << width;
        EXPECT_EQ(client()->getWindowModel()->getWidth(), 184.0f) << width;
    }
    // With neither bar possible, the client fills the whole 200 × 100.
    scrolled->setVerticalScrolling(false);
    content(500, 300);
    EXPECT_FALSE(shows(scrolled->getVerticalScrollBar()));
    EXPECT_EQ(client()->getWindowModel()->getWidth(), 200.0f);
    EXPECT_EQ(client()->getWindowModel()->getHeight(), 100.0f);
}

TEST_F(ScrolledWindowTest, DisablingReachesBothBarsShownOrNot)
{
    // At this size the horizontal bar is outside the tree, so passing the state to children alone
    // would miss it.
    content(180, 300);
    scrolled->setEnabled(false);
    for (ScrollBar* bar : {scrolled->getVerticalScrollBar(), scrolled->getHorizontalScrollBar()})
        EXPECT_EQ(bar->getDisabledFlags() & Window::DISABLED_SELF, Window::DISABLED_SELF) << bar->getName();
    // The thumb is never disabled directly; it gets the state through its bar.
    EXPECT_FALSE(scrolled->getVerticalScrollBar()->getThumb()->isEnabled());
    scrolled->setEnabled(true);
    for (ScrollBar* bar : {scrolled->getVerticalScrollBar(), scrolled->getHorizontalScrollBar()})
        EXPECT_TRUE(bar->isEnabled()) << bar->getName();
}

// Parts are made once: another build keeps bars and client.
TEST_F(ScrolledWindowTest, ARebuildKeepsTheParts)
{
    content(180, 300);
    Window* kept = client();
    const std::size_t parts = scrolled->getChildren().size();
    scrolled->build();
    scrolled->setWindowModel(WindowModel::create("again", u"", 200, 100, 0, 0));
    EXPECT_EQ(scrolled->getChildren().size(), parts);
    EXPECT_EQ(client(), kept);
    // The client keeps its own height; the new model's 100 belongs to the window around it.
    EXPECT_EQ(client()->getWindowModel()->getHeight(), 300.0f);
}

} // namespace
} // namespace quarn::gui
