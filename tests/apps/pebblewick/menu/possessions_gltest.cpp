/*
 * Opens the pause menu's possessions screen on a running stage and checks what it shows for owned
 * and unowned items. The tests prepare settings, menu texts, pictures, sounds and owned items
 * first, and then open the screen. After that they call its enter and leave handlers directly,
 * with events made for an icon's window. Results are read from the screen's text fields, from the
 * textures its windows hold and from the log of the fixture's audio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/menu/possessions.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "quarn/graphics/texture.h"
#include "tests/apps/pebblewick/menu/boardstagefixture.h"

// The fixture reads the game's shaders from the source tree.
static_assert(sizeof(QUARN_SOURCE_DIR) > 1);

namespace quarn::pebblewick::test {
namespace {

class PossessionsTest : public BoardStageFixture
{
protected:
    Possessions& open()
    {
        openWithEscape();
        menu->possessions();
        frame(2);
        Possessions* screen = menu->getPossessionsScreen();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Call before open(), as the tests here do. A failed ASSERT leaves this helper but not the
    // calling test.
    void own(const std::string& key)
    {
        int item = -1;
        // The index must be valid before the next line: -1 cast to std::size_t would be a huge
        // index.
        ASSERT_TRUE(pellix::Items::fromName(key, item));
        player->getPlayerProgress()->editItems()[std::size_t(item)] = 1;
    }
    // The look-up's result goes unchecked, so a test can ask for a key that has no icon and expect
    // null, as with tape_18.
    quarn::gui::Window* icon(Possessions& screen, const std::string& key)
    {
        int item = -1;
        pellix::Items::fromName(key, item);
        return screen.getIcon(item);
    }
    // Compare exactly: the tests tell a single space, seen in fields not in use, from an empty
    // string, seen for a missing description.
    static std::u16string text(TextField* field) { return field->getTextVisual()->getText(); }
    // The shown text without the line breaks the field put in.
    static std::string unwrapped(TextField* field)
    {
        const std::u16string shown = text(field);
        std::string flat;
        // Breaks are dropped and not turned into spaces, so words stay apart only where the field
        // keeps the space beside its break. The narrowing cast suits the ASCII texts compared
        // here.
        for (char16_t c : shown)
            if (c != u'\n')
                flat.push_back(static_cast<char>(c));
        return flat;
    }
    // The menu text of an English source is the source itself, upper case
    // but for its control names, so that a shown text tells where it came
    // from.
    void translate(const std::string& english)
    {
        std::wstring upper;
        bool control = false;
        for (char c : english) {
            // True from '<' up to the character before '>', so "hold <use_rope> button" becomes
            // "HOLD <use_rope> BUTTON". The name keeps its case and still matches the setting
            // controls.use_rope.
            control = c == '<' || (control && c != '>');
            // std::toupper is undefined for negative values other than EOF, which a plain char may
            // hold.
            upper.push_back(wchar_t(control ? c : std::toupper(static_cast<unsigned char>(c))));
        }
        // The key is the hash of the unchanged English text, so a string passed in must match the
        // screen's source text exactly, odd spellings included.
        menu->table()[hashText(english)] = upper;
    }
};

TEST_F(PossessionsTest, OutsideTheEpisodeOnlyTheEightToolsAndStonesAreShown)
{
    layer->setValue("game.name", "demo");
    Possessions& screen = open();
    // The eight icons and the back button.
    EXPECT_EQ(screen.getElements().size(), 9u);
    EXPECT_EQ(screen.getElements().front(), screen.getBackButton());
    EXPECT_NE(icon(screen, "boringstone"), nullptr);
    EXPECT_EQ(icon(screen, "tape_01"), nullptr);
    EXPECT_EQ(menu->getOpenScreen(), screen.getWindow());
}

TEST_F(PossessionsTest, TheEpisodeAddsTheSeventeenTapes)
{
    Possessions& screen = open();
    // The nine elements from outside the episode plus 17 tapes.
    EXPECT_EQ(screen.getElements().size(), 26u);
    EXPECT_NE(icon(screen, "tape_17"), nullptr);
    EXPECT_EQ(icon(screen, "tape_18"), nullptr);
}

TEST_F(PossessionsTest, OwnedItemsAreLitAndTheHookShowsTheToolManualWithTheBoundControls)
{
    // Step 1 below shows this value in quotes in place of <use_rope>.
    layer->setValue("controls.use_rope", "R");
    for (const char* english : {"aim at a moveable piece", "push and hold <use_rope> button", "walk backwards",
                                "nice pulling"})
        translate(english);
    own("hook");
    // Textures are compared by pointer, so the pictures are kept here to tell the lit icon from
    // the hovered one.
    quarn::graphics::Texture* full = addPicture("textures.menu.possessions.icons.hookfull");
    quarn::graphics::Texture* over = addPicture("textures.menu.possessions.icons.hookover");
    quarn::graphics::Texture* card = addPicture("textures.menu.possessions.cards.hook");
    quarn::graphics::Texture* tool = addPicture("textures.menu.possessions.manuals.tool");
    Possessions& screen = open();
    quarn::gui::Window* hook = icon(screen, "hook");
    EXPECT_EQ(hook->getTexture(), full);

    screen.iconEntered(eventOf<quarn::gui::MouseEvent>(hook));
    EXPECT_EQ(hook->getTexture(), over);
    EXPECT_EQ(screen.getCard()->getTexture(), card);
    EXPECT_EQ(screen.getManual()->getTexture(), tool);
    EXPECT_FALSE(screen.getManual()->isHidden());
    EXPECT_EQ(unwrapped(screen.getStepField(0)), "AIM AT A MOVEABLE PIECE");
    EXPECT_EQ(unwrapped(screen.getStepField(1)), "PUSH AND HOLD 'R' BUTTON");
    EXPECT_EQ(unwrapped(screen.getStepField(3)), "NICE PULLING");
    // The tool manual uses the step fields and leaves the radio's lines blank; a tape does the
    // reverse.
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(text(screen.getRadioField(line)), u" ");

    screen.iconLeft(eventOf<quarn::gui::MouseEvent>(hook));
    EXPECT_EQ(hook->getTexture(), full);
    EXPECT_TRUE(screen.getManual()->isHidden());
    EXPECT_EQ(text(screen.getDescriptionField()), u" ");
}

TEST_F(PossessionsTest, AnOwnedTapePlaysItsSongEndlesslyUntilThePointerLeaves)
{
    addSound("music.tape_03");
    translate("radio on / offcurrent button: <radio_play_stop>");
    own("tape_03");
    Possessions& screen = open();
    quarn::gui::Window* tape = icon(screen, "tape_03");
    // Cleared after opening, so that the log holds just what the icon's events cause.
    audio->log.clear();
    screen.iconEntered(eventOf<quarn::gui::MouseEvent>(tape));
    EXPECT_EQ(text(screen.getArtistField()), u"Pebble Union");
    EXPECT_EQ(text(screen.getTitleField()), u"Cutting Room");
    EXPECT_EQ(text(screen.getCreditField()), u"Written by: A. Kiervan");
    EXPECT_EQ(text(screen.getDescriptionField()), u"");
    EXPECT_FALSE(screen.getManual()->isHidden()) << "the radio's manual";
    // rfind with position 0 tries a match at the start only, which makes this a prefix test; the
    // rest of the line is left open.
    EXPECT_EQ(text(screen.getRadioField(0)).rfind(u"RADIO ON", 0), 0u);
    EXPECT_EQ(text(screen.getStepField(0)), u" ");
    frame(90);
    // Exactly one entry means the song was neither started again nor stopped during the 90 frames.
    EXPECT_EQ(audio->log, std::vector<std::string>{"play music.tape_03 looping"}) << "still playing after a second";

    screen.iconLeft(eventOf<quarn::gui::MouseEvent>(tape));
    frame();
    EXPECT_EQ(audio->log, (std::vector<std::string>{"play music.tape_03 looping", "stop music.tape_03"}));
    EXPECT_TRUE(screen.getManual()->isHidden());
}

// A description missing from the menu table shows nothing, and the table
// stays as it was: an empty entry added there would blank that text for
// every later look-up, which shows the English source instead.
TEST_F(PossessionsTest, AMissingDescriptionShowsNothingAndLeavesTheTableAlone)
{
    own("goggles");
    Possessions& screen = open();
    // Counted after opening, so that only the look-up made on entering the icon can change it.
    const std::size_t entries = menu->table().size();
    screen.iconEntered(eventOf<quarn::gui::MouseEvent>(icon(screen, "goggles")));
    EXPECT_EQ(text(screen.getDescriptionField()), u"");
    EXPECT_EQ(menu->table().size(), entries);
    const std::string english = "These ones protect your eyes from flyingrock and pebble dust. checkered version!";
    // The fallback returns the English source; widening it char by char is enough for ASCII.
    EXPECT_EQ(menu->translate(english), std::u16string(english.begin(), english.end()));
}

TEST_F(PossessionsTest, ItemsNotOwnedStayInert)
{
    quarn::graphics::Texture* empty = addPicture("textures.menu.possessions.icons.gogglesempty");
    addPicture("textures.menu.possessions.icons.gogglesover");
    quarn::graphics::Texture* blank = addPicture("textures.menu.possessions.cards.empty");
    // The song exists, so an empty log means that the screen did not ask for it, not that the
    // sound was missing.
    addSound("music.tape_05");
    Possessions& screen = open();
    // One tool and one tape, neither passed to own(), since owned ones take different paths: a
    // manual for the tool, a song for the tape.
    for (const char* key : {"goggles", "tape_05"}) {
        quarn::gui::Window* item = icon(screen, key);
        audio->log.clear();
        screen.iconEntered(eventOf<quarn::gui::MouseEvent>(item));
        screen.iconLeft(eventOf<quarn::gui::MouseEvent>(item));
        frame();
        EXPECT_TRUE(audio->log.empty()) << key;
        EXPECT_EQ(screen.getCard()->getTexture(), blank) << key;
        EXPECT_TRUE(screen.getManual()->isHidden()) << key;
    }
    EXPECT_EQ(icon(screen, "goggles")->getTexture(), empty);
}

} // namespace
} // namespace quarn::pebblewick::test
