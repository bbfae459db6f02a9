/*
 * Drives a text field with keys, clicks and direct calls, and checks its text, cursor, events and
 * scroll bars. Keys go through the manager to the window with the focus, and what the field does
 * not consume reaches a parent that counts it. A changed text first goes into the model's label,
 * where a validator can read it, and is shown only if accepted. Events are queued, so the key
 * helper drains the queue before a test looks at the recorders. Shift state and default font are
 * global and are put back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/input/modifierkeys.h"
#include "quarn/modules/gui/view/textedit.h"
#include "tests/quarn/modules/gui/guifixture.h"

namespace quarn::gui {
namespace {

using test::Recorder;

// Accepts digits only.
class DigitsValidator : public Validator
{
public:
    // Copies the label, which validate() then judges. The field must therefore write a new text to
    // the label before it asks.
    bool readFromWindow() override
    {
        value = getWindow()->getWindowModel()->getLabel();
        return true;
    }
    bool validate() override
    {
        // An empty text passes, as all_of is true for an empty range.
        return std::all_of(value.begin(), value.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    }
    std::u16string value;
};

// Counts the keys that its children pass on.
class KeyParent : public Window
{
public:
    // Returning true marks the key as handled, so the count is the only trace it leaves.
    bool onKey(std::int32_t) override
    {
        ++keys;
        return true;
    }
    int keys = 0;
};

// A 200 × 30 edit at pixel (100, 100) under a parent that counts passed-on
// keys, in the fixture font (line height 10).
class TextEditTest : public test::PointerTest
{
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        // Set before the field is made, so its text is measured with the fixture font's known
        // widths.
        GuiManager::setDefaultFont(test::fixtureFont().get());
        parent = test::makeWindow<KeyParent>("parent", 400, 300);
        scene->addChild(parent.get());
        edit = new TextEdit;
        parent->addChild(edit.get());
        edit->setTranslationXYZ(100, -100, 1);
        edit->bind(commandevents::EVT_TEXT, texts->handler("onCommand"));
        edit->bind(commandevents::EVT_TEXTENTER, enters->handler("onCommand"));
        edit->setWindowModel(WindowModel::create("edit", u"", 200, 30, 0, 0));
        manager().setFocusWindow(edit.get());
        drainQueue();
        // Building and focusing may have sent events; tests count from zero.
        texts->received.clear();
    }
    void TearDown() override
    {
        // Both are global and would otherwise carry over into the next test.
        ModifierKeys::shift = false;
        GuiManager::setDefaultFont(nullptr);
        PointerTest::TearDown();
    }
    // The text as the field starts, cursor placed, events forgotten.
    void start(const std::u16string& text, std::int32_t cursor)
    {
        edit->setText(text);
        // The cursor comes after the text, as its index has to lie within it.
        edit->setCursorIndex(cursor);
        drainQueue();
        texts->received.clear();
        enters->received.clear();
    }
    void key(std::int32_t code, bool shift = false)
    {
        // The key handler reads the shift state while keyDown() runs, so it is set just around
        // that call.
        ModifierKeys::shift = shift;
        manager().keyDown(code);
        ModifierKeys::shift = false;
        drainQueue();
    }
    // The text as drawn. It differs from getText(), which reads the label, once a validator has
    // refused something.
    std::u16string shown() const { return edit->getGuiText()->getText(); }

    quarn::core::RefPtr<KeyParent> parent;
    TextEditRefPtr edit;
    quarn::core::RefPtr<Recorder> texts = new Recorder;
    quarn::core::RefPtr<Recorder> enters = new Recorder;
};

TEST_F(TextEditTest, TypedAndShiftedCharacters)
{
    edit->setMultiline(false);
    struct Step
    {
        std::int32_t key;
        bool shift;
        const char16_t* text;
    };
    // The steps add up in one field, each expecting the whole text so far. Shift turns letters
    // into capitals and has its own table for other keys: 0 gives =, 2 gives a double quote and .
    // gives a colon.
    const Step steps[] = {
        {'a', false, u"a"},        {'b', true, u"aB"},         {'1', false, u"aB1"},
        {'1', true, u"aB1!"},      {'0', true, u"aB1!="},      {'9', true, u"aB1!=)"},
        {'2', true, u"aB1!=)\""},  {45, false, u"aB1!=)\"-"},  {45, true, u"aB1!=)\"-_"},
        {46, false, u"aB1!=)\"-_."}, {46, true, u"aB1!=)\"-_.:"}, {32, false, u"aB1!=)\"-_.: "},
    };
    int count = 0;
    for (const Step& s : steps) {
        key(s.key, s.shift);
        ++count;
        EXPECT_EQ(shown(), s.text) << s.key;
        EXPECT_EQ(edit->getText(), s.text) << "the label follows";
        EXPECT_EQ(edit->getCursorIndex(), count);
        // Exactly one event per character, carrying the full text and not just the new character.
        ASSERT_EQ(texts->received.size(), std::size_t(count));
        EXPECT_EQ(texts->received.back().string, s.text);
        EXPECT_EQ(texts->received.back().widgetPath, "/parent/edit");
    }
    EXPECT_EQ(parent->keys, 0);
}

TEST_F(TextEditTest, EditingKeysAtTheEnds)
{
    struct Case
    {
        const char* what;
        bool multiline;
        const char16_t* text;
        std::int32_t cursor;
        std::int32_t key;
        const char16_t* after;
        std::int32_t cursorAfter;
        std::size_t textEvents;
        std::size_t enterEvents;
    };
    // Backspace removes the character before the cursor and delete the one after it, so each has
    // one end where it does nothing and sends nothing. Return inserts a line break in a multiline
    // field; in a one-line field it leaves the text alone and sends the enter event instead.
    const Case cases[] = {
        {"backspace at 0", true, u"abc", 0, TextEdit::KEY_BACKSPACE, u"abc", 0, 0, 0},
        {"backspace at the end", true, u"abc", 3, TextEdit::KEY_BACKSPACE, u"ab", 2, 1, 0},
        {"delete before the last", true, u"abc", 2, TextEdit::KEY_DELETE, u"ab", 2, 1, 0},
        {"delete at the end", true, u"abc", 3, TextEdit::KEY_DELETE, u"abc", 3, 0, 0},
        {"delete at 0", true, u"abc", 0, TextEdit::KEY_DELETE, u"bc", 0, 1, 0},
        {"delete the only one", true, u"a", 0, TextEdit::KEY_DELETE, u"", 0, 1, 0},
        {"left at 0", true, u"abc", 0, TextEdit::KEY_LEFT, u"abc", 0, 0, 0},
        {"right at the end", true, u"abc", 3, TextEdit::KEY_RIGHT, u"abc", 3, 0, 0},
        {"right", true, u"abc", 1, TextEdit::KEY_RIGHT, u"abc", 2, 0, 0},
        {"return, multiline", true, u"ab", 1, TextEdit::KEY_RETURN, u"a\nb", 2, 1, 0},
        {"return, one line", false, u"ab", 1, TextEdit::KEY_RETURN, u"ab", 1, 0, 1},
        {"a function key", true, u"ab", 1, 282, u"ab", 1, 0, 0},
    };
    for (const Case& c : cases) {
        edit->setMultiline(c.multiline);
        start(c.text, c.cursor);
        key(c.key);
        EXPECT_EQ(shown(), c.after) << c.what;
        EXPECT_EQ(edit->getCursorIndex(), c.cursorAfter) << c.what;
        EXPECT_EQ(texts->received.size(), c.textEvents) << c.what;
        // Stops the test on a wrong count, because the first entry is read next.
        ASSERT_EQ(enters->received.size(), c.enterEvents) << c.what;
        if (c.enterEvents) {
            EXPECT_EQ(enters->received[0].string, c.text) << c.what;
        }
    }
    EXPECT_EQ(parent->keys, 0) << "every key is consumed";
}

TEST_F(TextEditTest, UpAndDownKeepTheColumnAcrossShortLines)
{
    struct Case
    {
        const char16_t* text;
        std::int32_t cursor;
        std::int32_t key;
        std::int32_t after;
    };
    // Lines "abcdef" 0..6, "ab" 7..9, "abcdef" 10..16.
    const char16_t* three = u"abcdef\nab\nabcdef";
    // From 15, column 5 of the last line, up leads to "ab", which is shorter, so the cursor stops
    // at its end, 7 + 2 = 9. From 9 the column is 2, giving 2 above and 12 below. On the first
    // line up does nothing, and on the last line down does nothing.
    const Case cases[] = {
        {three, 15, TextEdit::KEY_UP, 9},   {three, 9, TextEdit::KEY_UP, 2},     {three, 5, TextEdit::KEY_UP, 5},
        {three, 5, TextEdit::KEY_DOWN, 9},  {three, 9, TextEdit::KEY_DOWN, 12},  {three, 15, TextEdit::KEY_DOWN, 15},
        {u"\nab", 3, TextEdit::KEY_UP, 0},  {u"ab\n", 1, TextEdit::KEY_DOWN, 3}, {u"ab\ncd", 3, TextEdit::KEY_UP, 0},
    };
    for (const Case& c : cases) {
        start(c.text, c.cursor);
        // Makes the cursor's present column the wanted one, so the one from the case before has no
        // influence.
        edit->updateColumn();
        key(c.key);
        EXPECT_EQ(edit->getCursorIndex(), c.after) << c.cursor << " " << c.key;
    }
    // The wanted column survives the short line in between.
    start(three, 15);
    edit->updateColumn();
    // The way is 15, 9, 5, 9, 15. Were the column taken anew on the short line, the second step
    // would end at 2 instead of 5.
    key(TextEdit::KEY_UP);
    key(TextEdit::KEY_UP);
    EXPECT_EQ(edit->getCursorIndex(), 5);
    key(TextEdit::KEY_DOWN);
    key(TextEdit::KEY_DOWN);
    EXPECT_EQ(edit->getCursorIndex(), 15);
    EXPECT_EQ(edit->getColumn(), 5);
}

TEST_F(TextEditTest, AValidatorRefusalKeepsTheShownTextAndFiresNothing)
{
    edit->setValidator(new DigitsValidator);
    key('1');
    key('a');
    EXPECT_EQ(shown(), u"1");
    // The label already holds the new text when the validator refuses it, and it is not set back.
    // The shown text and the cursor stay as they were.
    EXPECT_EQ(edit->getText(), u"1a") << "a refused text stays in the label";
    EXPECT_EQ(edit->getCursorIndex(), 1);
    EXPECT_EQ(texts->received.size(), 1u);
    EXPECT_EQ(parent->keys, 0) << "a refused key is still consumed";
    // The result tells whether the text was accepted.
    EXPECT_FALSE(edit->setText(u"x2"));
    EXPECT_TRUE(edit->setText(u"42"));
    EXPECT_EQ(shown(), u"42");
    // A data editor writing the label shows it unchecked, cursor at the start.
    edit->getWindowModel()->setLabel(u"x7");
    edit->updateLabel();
    EXPECT_EQ(shown(), u"x7");
    EXPECT_EQ(edit->getCursorIndex(), 0);
    drainQueue();
    // The typed 1 brought one event. The refused x2, the accepted 42 and the label update have
    // added just one more between them.
    EXPECT_EQ(texts->received.size(), 2u);
}

TEST_F(TextEditTest, ScrollBarsWhileTheTextOutgrowsTheField)
{
    ScrollBar* vertical = edit->getVerticalScrollBar();
    ScrollBar* horizontal = edit->getHorizontalScrollBar();
    auto shows = [this](ScrollBar* bar) { return bar->getParent() == edit.get(); };
    EXPECT_FALSE(shows(vertical));
    // Eight lines of ten pixels in a field sixty high, typed at the end.
    edit->setSize(200, 60);
    // Seven digits and six line breaks make 13 characters, so the cursor stands at the end. Return
    // and a digit then make the eighth line.
    start(u"1\n2\n3\n4\n5\n6\n7", 13);
    key(TextEdit::KEY_RETURN);
    key('5');
    EXPECT_TRUE(shows(vertical));
    EXPECT_FALSE(shows(horizontal));
    // The bar takes its 16 pixels from the text's rectangle: 200 - 16 = 184.
    EXPECT_EQ(edit->getRectangle()->getWidth(), 184.0f);
    EXPECT_EQ(vertical->getTranslation().x, 184.0f);
    EXPECT_EQ(vertical->getTotal(), 80.0f);
    EXPECT_EQ(vertical->getVisible(), 60.0f);
    // The cursor's line is scrolled into view: the bottom of the text.
    EXPECT_EQ(edit->getGuiText()->getClippingPositionY(), 20.0f);
    EXPECT_EQ(vertical->getPosition(), 1.0f);
    // The bar scrolls the text.
    vertical->setThumbPosition(-16.0f);
    drainQueue();
    EXPECT_EQ(edit->getGuiText()->getClippingPositionY(), 0.0f);

    start(u"1", 1);
    EXPECT_FALSE(shows(vertical));
    // Forty characters of 6 pixels need 240, more than the field's 200. The horizontal bar lies at
    // the bottom, 60 - 16 = 44 down, and leaves that much height to the text.
    start(std::u16string(40, u'x'), 0);
    EXPECT_TRUE(shows(horizontal));
    EXPECT_EQ(horizontal->getTranslation().y, -44.0f);
    EXPECT_EQ(edit->getRectangle()->getHeight(), 44.0f);
}

TEST_F(TextEditTest, AClickFocusesAndPlacesTheCursor)
{
    // Focus is taken away first, so that only the click can bring it back.
    manager().setFocusWindow(nullptr);
    start(u"abcdef", 0);
    EXPECT_FALSE(edit->showsCursor());
    // 'a' is 7 wide, the others 6: the click lands in 'c'.
    click(100 + 7 + 6 + 3, 105);
    EXPECT_EQ(manager().getFocusWindow(), edit.get());
    EXPECT_TRUE(edit->showsCursor());
    EXPECT_EQ(edit->getCursorIndex(), 2);

    manager().setFocusWindow(nullptr);
    edit->setReadOnly(true);
    // The text is 7 + 5 × 6 = 37 wide, so this click falls behind it. A read-only field takes the
    // focus, but the cursor stays at 2 and is not shown.
    click(100 + 40, 105);
    EXPECT_EQ(manager().getFocusWindow(), edit.get());
    EXPECT_FALSE(edit->showsCursor());
    EXPECT_EQ(edit->getCursorIndex(), 2);
    key('x');
    EXPECT_EQ(shown(), u"abcdef");
    EXPECT_EQ(parent->keys, 1) << "a read-only field passes keys on";
}

TEST_F(TextEditTest, DisablingGreysTheTextAndHidesTheCursor)
{
    EXPECT_TRUE(edit->showsCursor());
    // Disables the parent and not the field, so the state has to come down to it. Enabling brings
    // colour and cursor back without another click.
    parent->setEnabled(false);
    EXPECT_EQ(edit->getGuiText()->getColor().r, GuiManager::disabledColor().r);
    EXPECT_FALSE(edit->showsCursor());
    parent->setEnabled(true);
    EXPECT_EQ(edit->getGuiText()->getColor().r, GuiManager::defaultTextColor().r);
    EXPECT_TRUE(edit->showsCursor());
}

// Parts are made once: another build keeps the text, the cursor and bars.
TEST_F(TextEditTest, ARebuildKeepsTheParts)
{
    // Five lines of ten pixels outgrow the field's 30, so the vertical bar is among the children
    // counted.
    start(u"1\n2\n3\n4\n5", 0);
    const std::size_t parts = edit->getChildren().size();
    ScrollBar* vertical = edit->getVerticalScrollBar();
    edit->build();
    // Replacing the model must not add parts either: the same number of children and the same bar
    // remain.
    edit->setWindowModel(WindowModel::create("edit", u"1\n2\n3\n4\n5", 200, 30, 0, 0));
    EXPECT_EQ(edit->getChildren().size(), parts);
    EXPECT_EQ(edit->getVerticalScrollBar(), vertical);
}

} // namespace
} // namespace quarn::gui
