/*
 * Drives a drop-down choice with a simulated pointer in pixel coordinates and checks its
 * selection, events, states and list. Moves, presses and releases go through the scene and the
 * manager, so finding the window under the cursor is part of the test. The list is a child of the
 * choice only while open, which is what open() looks at, and the manager treats it as modal in
 * that time. fired() drains the event queue and returns the text and index pairs since its last
 * call.
 */
#include <gtest/gtest.h>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/modules/gui/view/choiceselectionwindow.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using test::Recorder;

// A 120 × 20 choice of "red", "green", "blue" at pixel (100, 100) on a
// 400 × 400 background, in the fixture font (line height 10): its list
// covers pixels (100..220, 120..150).
class ChoiceTest : public test::PointerTest
{
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        // Set before any window is built, since the row height of 10 and all pixel positions in
        // the tests depend on this font.
        GuiManager::setDefaultFont(test::fixtureFont().get());
        background = test::makeWindow("background", 400, 400);
        scene->addChild(background.get());
        choice = new Choice;
        // "green" is added twice on purpose: getEntries() must list it once, and the list must
        // have three rows.
        for (const char16_t* entry : {u"red", u"green", u"blue", u"green"})
            choice->addChoice(entry);
        choice->setWindowModel(WindowModel::create("choice", u"", 120, 20, 0, 0));
        // Pixels count downwards and translations upwards, so pixel row 100 is -100 here.
        choice->setTranslationXYZ(100, -100, 1);
        background->addChild(choice.get());
        choice->bind(commandevents::EVT_CHOICE, recorder->handler("onCommand"));
    }
    void TearDown() override
    {
        // The default font is static and would otherwise stay set for the tests that follow.
        GuiManager::setDefaultFont(nullptr);
        PointerTest::TearDown();
    }
    ChoiceSelectionWindow* list() const { return choice->getSelectionWindow(); }
    bool open() const { return list()->getParent() == choice.get(); }
    std::vector<std::pair<std::u16string, std::int32_t>> fired()
    {
        drainQueue();
        std::vector<std::pair<std::u16string, std::int32_t>> events;
        for (const auto& r : recorder->received)
            events.emplace_back(r.string, r.integer);
        recorder->received.clear();
        return events;
    }
    using Events = std::vector<std::pair<std::u16string, std::int32_t>>;

    WindowRefPtr background;
    ChoiceRefPtr choice;
    quarn::core::RefPtr<Recorder> recorder = new Recorder;
};

// A choice that wears a picture keeps its field and list, without the
// select button, and still opens on a click.
TEST_F(ChoiceTest, WithoutDecorationTheFieldStaysAndOpens)
{
    ASSERT_NE(choice->getSelectButton(), nullptr);
    // Silent, so no event is queued; the selection must survive the removal below.
    choice->setSelection(2, true);
    choice->removeDecoration();
    EXPECT_EQ(choice->getSelectButton(), nullptr);
    EXPECT_EQ(choice->getGuiText()->getText(), u"blue");
    EXPECT_EQ(choice->getRectangle()->getWidth(), 120.0f);
    // On the right edge of the field, 100 + 120, where the select button was, so the field itself
    // has to take clicks over its full width.
    click(220, 110);
    EXPECT_TRUE(open());
}

// The arrow is part of the field: a click on it opens the list as a click
// beside it does.
TEST_F(ChoiceTest, AClickOnTheSelectArrowOpensTheList)
{
    ASSERT_NE(choice->getSelectButton(), nullptr);
    move(210, 110);
    // The choice is found and not its select button, so the press goes to the same window as one
    // beside the arrow.
    EXPECT_EQ(manager().getLastIntersectedWindow(), choice.get());
    press();
    release();
    EXPECT_TRUE(open());
}

TEST_F(ChoiceTest, SelectionsAndTheirEvents)
{
    EXPECT_EQ(choice->getEntries(), (std::vector<std::u16string>{u"red", u"green", u"blue"}));
    struct Case
    {
        const char* what;
        bool byText;
        std::int32_t index;
        const char16_t* text;
        bool silent;
        std::int32_t selection;
        Events events;
    };
    // The cases run on one choice, each from the selection the last one left. An index out of
    // range or an unknown text keeps that selection but, unless silent, still fires an event for
    // it: after "index", both 5 and -1 report green, 1 again.
    const Case cases[] = {
        {"index", false, 1, nullptr, false, 1, {{u"green", 1}}},
        {"past the end", false, 5, nullptr, false, 1, {{u"green", 1}}},
        {"negative", false, -1, nullptr, false, 1, {{u"green", 1}}},
        {"silent", false, 2, nullptr, true, 2, {}},
        {"text", true, 0, u"red", false, 0, {{u"red", 0}}},
        {"unknown text", true, 0, u"purple", false, 0, {{u"red", 0}}},
        {"text, silent", true, 0, u"blue", true, 2, {}},
    };
    for (const Case& c : cases) {
        if (c.byText)
            choice->selectText(c.text, c.silent);
        else
            choice->setSelection(c.index, c.silent);
        EXPECT_EQ(choice->getSelection(), c.selection) << c.what;
        EXPECT_EQ(choice->getGuiText()->getText(), choice->getEntries()[std::size_t(c.selection)]) << c.what;
        EXPECT_EQ(fired(), c.events) << c.what;
    }

    // Without entries there is no valid index at all. Neither call may read past the empty list,
    // and the one event recorded carries an empty text and index 0, not the 3 asked for.
    ChoiceRefPtr empty = new Choice;
    empty->setSelection(0, false);
    empty->setWindowModel(WindowModel::create("empty", u"", 120, 20, 0, 0));
    empty->bind(commandevents::EVT_CHOICE, recorder->handler("onCommand"));
    empty->setSelection(3, false);
    EXPECT_EQ(empty->getGuiText()->getText(), u"");
    EXPECT_EQ(fired(), (Events{{u"", 0}}));
}

TEST_F(ChoiceTest, AClickOpensTheListAndAClickInItSelects)
{
    move(110, 105);
    // Press and release are checked apart: the press alone must not open the list yet.
    press();
    EXPECT_EQ(choice->getState(), Choice::STATE_PRESSED);
    release();
    EXPECT_EQ(choice->getState(), Choice::STATE_OPEN);
    ASSERT_TRUE(open());
    EXPECT_EQ(manager().getModalWindow(), list());
    // The third row.
    move(110, 145);
    EXPECT_EQ(manager().getLastIntersectedWindow(), list());
    // The list starts at pixel 120 and its rows are 10 high, so pixel 145 falls in row (145 - 120)
    // / 10 = 2, and the highlight sits at -2 * 10.
    EXPECT_EQ(list()->getHoverRow(), 2u);
    EXPECT_EQ(list()->getHighlight()->getTranslation().y, -20.0f);
    EXPECT_TRUE(fired().empty());
    press();
    release();
    EXPECT_EQ(fired(), (Events{{u"blue", 2}}));
    EXPECT_EQ(choice->getState(), Choice::STATE_CLOSED);
    EXPECT_FALSE(open());
    EXPECT_EQ(manager().getModalWindow(), nullptr);
    // The list was the hovered window; once it is closed the manager must not go on pointing at
    // it.
    EXPECT_EQ(manager().getLastIntersectedWindow(), nullptr);

    // Open again, leave the list and release outside it: nothing selected.
    click(110, 105);
    ASSERT_TRUE(open());
    // Highlights the first row, so that leaving the list has something to hide and a wrong
    // selection would show as red.
    move(110, 125);
    move(300, 300);
    EXPECT_EQ(manager().getLastIntersectedWindow(), list()) << "the modal list keeps the hover";
    EXPECT_TRUE(list()->getHighlight()->isHidden());
    press();
    release();
    EXPECT_FALSE(open());
    EXPECT_TRUE(fired().empty());
    EXPECT_EQ(choice->getSelection(), 2);
}

TEST_F(ChoiceTest, StatesFollowPressLeaveAndRelease)
{
    struct Step
    {
        const char* what;
        int x, y;
        int button; // 1 press, -1 release, 0 only move
        std::int32_t state;
        bool open;
    };
    // One continuous sequence: the mouse button stays down from one row to the next until a row
    // releases it. Leaving and returning only switches between the two pressed states, and the
    // list opens on a release over the choice.
    const Step steps[] = {
        {"press on it", 110, 105, 1, Choice::STATE_PRESSED, false},
        {"leave", 300, 300, 0, Choice::STATE_PRESSED_OFF, false},
        {"come back", 110, 105, 0, Choice::STATE_PRESSED, false},
        {"leave again", 300, 300, 0, Choice::STATE_PRESSED_OFF, false},
        {"release elsewhere", 300, 300, -1, Choice::STATE_CLOSED, false},
        {"press on the arrow", 215, 105, 1, Choice::STATE_PRESSED, false},
        {"release on it", 215, 105, -1, Choice::STATE_OPEN, true},
    };
    for (const Step& s : steps) {
        // The pointer is moved first, so a press or release takes effect at the row's own
        // position.
        move(s.x, s.y);
        if (s.button > 0)
            press();
        else if (s.button < 0)
            release();
        EXPECT_EQ(choice->getState(), s.state) << s.what;
        EXPECT_EQ(open(), s.open) << s.what;
    }
    EXPECT_TRUE(fired().empty());
}

TEST_F(ChoiceTest, EscClosesTheListButLeavesTheChoiceOpen)
{
    click(110, 105);
    // Row (135 - 120) / 10 = 1, green.
    move(110, 135);
    // Keys go to the focus window, so the list needs the focus to receive the Esc, key code 27.
    manager().setFocusWindow(list());
    manager().keyDown(27);
    EXPECT_FALSE(open());
    EXPECT_EQ(fired(), (Events{{u"green", 1}})) << "the highlighted row is selected";
    EXPECT_EQ(choice->getState(), Choice::STATE_OPEN);
    EXPECT_EQ(manager().getFocusWindow(), list()) << "the focus stays";
    // The next press only resets the choice; a further click opens it.
    click(110, 105);
    EXPECT_EQ(choice->getState(), Choice::STATE_CLOSED);
    EXPECT_FALSE(open());
    EXPECT_TRUE(fired().empty());
    click(110, 105);
    EXPECT_TRUE(open());
}

TEST_F(ChoiceTest, TheListSitsBelowAndFitsTheEntries)
{
    EXPECT_EQ(list()->getTranslation().y, -20.0f);
    EXPECT_EQ(list()->getTranslation().z, 200.0f);
    EXPECT_EQ(list()->getWindowModel()->getWidth(), 120.0f);
    // Three rows of 10. The width is that of the choice as long as the entries fit in it.
    EXPECT_EQ(list()->getWindowModel()->getHeight(), 30.0f);
    EXPECT_EQ(list()->getShownText(), u"red\ngreen\nblue");
    EXPECT_EQ(choice->getSelectButton()->getTranslation().x, 95.0f);

    choice->addChoice(u"a rather long entry for the list");
    // The added entry reaches the list's size through this build: four rows, and the width of the
    // longest text, now more than 120.
    choice->build();
    const float wide = float(list()->getGuiText()->textWidth(list()->getShownText()));
    EXPECT_GT(wide, 120.0f);
    EXPECT_EQ(list()->getWindowModel()->getWidth(), wide);
    EXPECT_EQ(list()->getWindowModel()->getHeight(), 40.0f);
    // The size asked for is overridden both ways: 50 is too narrow for the text and 500 too high
    // for four rows.
    list()->setSize(50, 500);
    EXPECT_EQ(list()->getWindowModel()->getWidth(), wide);
    EXPECT_EQ(list()->getWindowModel()->getHeight(), 40.0f);
    EXPECT_EQ(list()->getHighlight()->getRectangle()->getWidth(), wide);

    // A list that scrolls by one row shows the entries from the second on.
    ChoiceSelectionWindowRefPtr two = new ChoiceSelectionWindow(choice.get(), WindowRectangle::NORMAL_BORDER, 2);
    two->scrollDown();
    EXPECT_EQ(two->getShownText(), u"green\nblue");
    two->scrollDown();
    two->scrollDown();
    // Four entries with two shown leave 4 - 2 = 2 as the last first row, so the third scroll has
    // no effect.
    EXPECT_EQ(two->getFirstVisible(), 2u);

    choice->setNoSelectButton(true);
    // The flag is applied by rebuilding. The closed list is not among the children, so just the
    // text is left.
    choice->recreate();
    EXPECT_EQ(choice->getSelectButton(), nullptr);
    EXPECT_EQ(choice->getChildren().size(), 1u) << "the text alone";
}

} // namespace
} // namespace quarn::gui
