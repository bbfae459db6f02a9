/*
 * Tests the screen on which the player rebinds keys and pad buttons, with simulated keyboard,
 * mouse and pad input. A grab starts when a binding button is activated, takes a later release as
 * the new binding and leaves it as a pending change. Pending changes reach the player's input
 * controller and the files only through applyChanges() or back(). The tests follow that path, with
 * the ways a grab can refuse an input or end without a change, and also cover navigation,
 * scrolling, the reset and the German key names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "tests/apps/pebblewick/menu/menuscreenfixture.h"

namespace quarn::pebblewick::test {
// Named, so the folder's unity batches keep each file's helpers apart.
namespace controlsscreen {

using pellix::Pellix;
using pellix::controllers::InputController;

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_RIGHT = 275;
// Indices of the pad's buttons. The screen labels 0, 1 and 10 as A, B and UP, which is what the
// tests compare with.
constexpr int PAD_A = 0;
constexpr int PAD_B = 1;
constexpr int PAD_Y = 3;
constexpr int PAD_UP = 10;

// Holds one Controls screen and the player whose bindings it shows. screen() has to run before the
// other helpers, which all reach through these two members.
class ControlsTest : public MenuScreenFixture
{
protected:
    // The screen as the menu builds it while a level with a player runs.
    Controls& screen(bool withPlayer = true)
    {
        // The player has to exist before the screen is made, because the rows are filled from the
        // player's bindings at that point.
        if (withPlayer)
            player = addPellix(Vector(0.0f, 1.0f, 0.0f));
        controls = new Controls(menu.get());
        return *controls;
    }
    InputController& input() { return *player->getInputController(); }

    quarn::gui::Button& keyButton(const std::string& action)
    {
        return button(controls->getKeyButtons(), action);
    }
    quarn::gui::Button& padButton(const std::string& action)
    {
        // Pad buttons carry the action's name with Pad behind it, so jump is found as jumpPad. The
        // pending changes and controls.txt use the same names.
        return button(controls->getPadButtons(), action + "Pad");
    }
    static quarn::gui::Button& button(const std::vector<quarn::gui::ButtonRefPtr>& buttons,
                                      const std::string& name)
    {
        for (const quarn::gui::ButtonRefPtr& b : buttons)
            if (b->getName() == name)
                return *b;
        // An unknown name throws, which fails the test with the name in the message instead of
        // going on with a null button.
        throw std::runtime_error("no button " + name);
    }

    // The press that activated the button came and went before the start
    // handler runs, as the action queue orders it.
    void startKeyGrab(const std::string& action, int activatingKey = KEY_RETURN)
    {
        // The tap is finished before the grab starts, so its release cannot be taken as the
        // binding. That is why the handler is called directly, after the tap.
        tapKey(activatingKey);
        controls->startKeyInputGrabbing(eventFrom(&keyButton(action)));
    }
    void startPadGrab(const std::string& action)
    {
        tapPad(PAD_A);
        controls->startPadInputGrabbing(eventFrom(&padButton(action)));
    }

    // A quick click on a binding button: its press and release reach the GUI
    // at once and queue the start handler, which runs after the frame's
    // input messages; those show the press now and the release in the next
    // frame, while the grab runs.
    void quickClick(quarn::gui::Button& button)
    {
        // Tells the GUI that the pointer is over this button, so the click reaches it without the
        // mouse being moved there. Only one frame runs here; the caller adds the next one, in
        // which the release shows.
        quarn::gui::GuiManager::getInstance().setLastIntersectedWindow(&button);
        mouse->buttonDown(0);
        mouse->buttonUp(0);
        frame();
    }

    // The prompt and the in-use notice are shown by hanging them into the screen's window, so
    // their parent tells whether they are up.
    bool grabbing() const { return controls->getGrabPrompt()->getParent() == controls->getWindow(); }
    bool inUseShown() const { return controls->getInUseWindow()->getParent() == controls->getWindow(); }
    std::vector<std::string> pendingNames() const
    {
        std::vector<std::string> names;
        for (const auto& [name, binding] : controls->getPendingChanges())
            names.push_back(name);
        return names;
    }

    // Members are destroyed in reverse order, so the screen lets go before the player does.
    RefPtr<Pellix> player;
    ControlsRefPtr controls;
};

TEST_F(ControlsTest, RowsShowThePlayersBindingsWithTheColumnsTheRowsAllow)
{
    Controls& c = screen();
    ASSERT_EQ(c.getRows().size(), 15u);
    // The back button, the reset button, two buttons for each of the 15 rows and the check box: 1
    // + 1 + 30 + 1.
    EXPECT_EQ(c.getElements().size(), 33u);
    EXPECT_EQ(c.getElements().front(), c.getBackButton());
    EXPECT_EQ(c.getElements()[1], c.getResetButton());
    EXPECT_EQ(c.getElements().back(), c.getInvertCheckBox());
    for (std::size_t i = 0; i < Controls::rowTable().size(); ++i) {
        const Controls::Row& row = Controls::rowTable()[i];
        // Two elements come before the rows, and each row adds its key button and then its pad
        // button. Row 14 therefore sits at 30 and 31, and the check box follows at 32.
        EXPECT_EQ(c.getElements()[2 + 2 * i], c.getKeyButtons()[i].get()) << row.action;
        EXPECT_EQ(c.getElements()[3 + 2 * i], c.getPadButtons()[i].get()) << row.action;
        EXPECT_EQ(c.getKeyButtons()[i]->getName(), row.action);
        EXPECT_EQ(labelOf(*c.getKeyButtons()[i]), quarn::gui::widenLabel(input().keyControlName(row.index)));
        EXPECT_EQ(labelOf(*c.getPadButtons()[i]), quarn::gui::widenLabel(input().padControlName(row.index)));
        EXPECT_EQ(c.getKeyButtons()[i]->isEnabled(), row.keyEnabled) << row.action;
        EXPECT_EQ(c.getPadButtons()[i]->isEnabled(), row.padEnabled) << row.action;
    }
    EXPECT_EQ(labelOf(keyButton("jump")), u"space");
    EXPECT_EQ(labelOf(padButton("use_laser")), u"LT");
    // Eleven rows show, 64 units apart from -335 down.
    const float s = BaseMenu::unit();
    EXPECT_FLOAT_EQ(c.getRows()[1]->getTranslation().y, -399.0f * s);
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(c.getRows()[i]->isHidden(), i >= 11) << i;
}

TEST_F(ControlsTest, WithoutALevelThereAreNoRowsAndApplyingStillWritesTheOptions)
{
    // The level is taken away only while the screen is being built, which is when the rows are
    // made, and is put back at once.
    settings::StageControl* level = settings::StageControl::instance();
    settings::StageControl::setInstance(nullptr);
    Controls& c = screen(false);
    settings::StageControl::setInstance(level);
    EXPECT_TRUE(c.getRows().empty());
    EXPECT_EQ(c.getElements().size(), 3u);
    // Setting the box does not stand in for the click, so the handler is called as well, with 1
    // for checked.
    c.getInvertCheckBox()->setChecked(true);
    c.invertYAxis(eventFrom(c.getInvertCheckBox(), 1));
    c.applyChanges();
    EXPECT_EQ(userFile("options.txt")["input.invertMouse"], "true");
    EXPECT_TRUE(userFile("controls.txt").empty());
}

// Each step: a direction and the focused element and first shown row after it.
TEST_F(ControlsTest, NavigationMovesWithinAColumnAndScrollsTheFocusedRowIntoView)
{
    Controls& c = screen();
    struct Step
    {
        int direction;
        int current;
        int firstVisible;
    };
    // Each step starts where the one before it ended, beginning at the back button. Left and right
    // go through the elements one by one, while up and down stay in a column by moving two. With
    // 15 rows and 11 shown, the last scroll position is 4.
    const std::vector<Step> steps = {
        {Navigable::DOWN, 1, 0},  // back -> reset
        {Navigable::DOWN, 2, 0},  // reset -> key of row 0
        {Navigable::RIGHT, 3, 0}, // pad of row 0
        {Navigable::RIGHT, 4, 0}, // key of row 1
        {Navigable::UP, 2, 0},    // key of row 0
        {Navigable::UP, 1, 0},    // reset
        {Navigable::LEFT, 0, 0},  // back
        {Navigable::LEFT, 32, 0}, // wraps to the check box
        {Navigable::UP, 31, 4},   // pad of row 14 scrolls to the end
        {Navigable::DOWN, 32, 4}, // the check box
        {Navigable::DOWN, 0, 4},  // wraps to back
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        c.navigate(steps[i].direction);
        EXPECT_EQ(c.getCurrent(), steps[i].current) << "step " << i;
        EXPECT_EQ(c.getFirstVisibleRow(), steps[i].firstVisible) << "step " << i;
    }

    // Down the key column: row 10 to row 11 scrolls once; back up to row 0
    // scrolls back.
    c.setCurrent(22);
    c.navigate(Navigable::DOWN);
    EXPECT_EQ(c.getCurrent(), 24);
    // Element 22 is the key button of row 10, the last row in view once the list is back at the
    // top. The steps left it scrolled by 4, so four calls bring it there, and moving down to row
    // 11 must then scroll by exactly one.
    c.setCurrent(2 + 2 * 10);
    c.scrollUp(quarn::gui::CommandEvent());
    c.scrollUp(quarn::gui::CommandEvent());
    c.scrollUp(quarn::gui::CommandEvent());
    c.scrollUp(quarn::gui::CommandEvent());
    ASSERT_EQ(c.getFirstVisibleRow(), 0);
    c.navigate(Navigable::DOWN);
    EXPECT_EQ(c.getCurrent(), 24);
    EXPECT_EQ(c.getFirstVisibleRow(), 1);
    // Eleven moves of two elements lead from 24 back to 2, the key button of row 0.
    for (int i = 0; i < 11; ++i)
        c.navigate(Navigable::UP);
    EXPECT_EQ(c.getCurrent(), 2);
    EXPECT_EQ(c.getFirstVisibleRow(), 0);
}

TEST_F(ControlsTest, ScrollingStopsWithTheLastRowsShownAndMovesTheRowsByOneStep)
{
    Controls& c = screen();
    const float s = BaseMenu::unit();
    // One call more than the four possible steps, to show that the offset stops at 4. Row 0 has
    // then moved up by 4 * 64 = 256 units, from -335 to -79, and rows 4 to 14 are in view.
    for (int i = 0; i < 5; ++i)
        c.scrollDown(quarn::gui::CommandEvent());
    EXPECT_EQ(c.getFirstVisibleRow(), 4);
    EXPECT_FLOAT_EQ(c.getRows()[0]->getTranslation().y, (-335.0f + 4 * 64.0f) * s);
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(c.getRows()[i]->isHidden(), i < 4) << i;
    for (int i = 0; i < 5; ++i)
        c.scrollUp(quarn::gui::CommandEvent());
    EXPECT_EQ(c.getFirstVisibleRow(), 0);
    EXPECT_FLOAT_EQ(c.getRows()[0]->getTranslation().y, -335.0f * s);
}

TEST_F(ControlsTest, AKeyGrabTakesTheNextReleaseAfterTheOneThatStartedIt)
{
    Controls& c = screen();
    MenuInputController* menuInput = menu->getInputController();
    startKeyGrab("jump");
    EXPECT_TRUE(grabbing());
    // While a grab runs, neither the menu's keys nor the GUI may react, or the key meant as a
    // binding would also steer the menu. Both have to come back when the grab ends.
    EXPECT_TRUE(menuInput->isSuspended());
    EXPECT_FALSE(quarn::gui::GuiManager::getInstance().isActive());
    EXPECT_TRUE(c.getPendingChanges().empty()) << "the Return release came before the grab";

    tapKey('j');
    EXPECT_FALSE(grabbing());
    EXPECT_FALSE(menuInput->isSuspended());
    EXPECT_TRUE(quarn::gui::GuiManager::getInstance().isActive());
    EXPECT_EQ(labelOf(keyButton("jump")), u"j");
    ASSERT_EQ(pendingNames(), std::vector<std::string>{"jump"});
    EXPECT_EQ(c.getPendingChanges().at("jump")->narrowDisplayName(), "j");
    // The button shows the new key while the player still has the old one, until the changes are
    // applied.
    EXPECT_EQ(input().keyControlName(InputController::ACTION_JUMP), "space")
        << "nothing reaches the game yet";

    // Chosen again before leaving: one pending change, the last one.
    startKeyGrab("jump");
    tapKey('k');
    ASSERT_EQ(pendingNames(), std::vector<std::string>{"jump"});
    EXPECT_EQ(c.getPendingChanges().at("jump")->narrowDisplayName(), "k");
}

TEST_F(ControlsTest, AQuickClickOpensTheGrabAndTheInputAfterItIsTheBinding)
{
    Controls& c = screen();
    quickClick(keyButton("jump"));
    ASSERT_TRUE(grabbing());
    frame(); // the click's own release
    EXPECT_TRUE(grabbing()) << "the left button the laser shows was not taken";
    EXPECT_FALSE(inUseShown());
    EXPECT_TRUE(c.getPendingChanges().empty());

    // A full press and release after the grab began is taken, from the mouse as well as from the
    // keyboard.
    tapMouse(1);
    EXPECT_FALSE(grabbing());
    EXPECT_EQ(labelOf(keyButton("jump")), u"MMB");
    EXPECT_TRUE(quarn::gui::GuiManager::getInstance().isActive());

    // The laser's own button clicked quickly: the grab stays open for a key
    // instead of ending at once on the left button it already shows.
    quickClick(keyButton("use_laser"));
    frame();
    EXPECT_TRUE(grabbing());
    tapKey('l');
    EXPECT_EQ(labelOf(keyButton("use_laser")), u"l");

    // Keys and pad buttons let go after the grab began, but pressed before,
    // are not the new binding either.
    keyboard->keyDown('q');
    frame();
    setPadButton(PAD_UP, true);
    frame();
    c.startKeyInputGrabbing(eventFrom(&keyButton("hint")));
    keyboard->keyUp('q');
    frame();
    EXPECT_TRUE(grabbing());
    tapKey('z');
    EXPECT_EQ(labelOf(keyButton("hint")), u"z");
    c.startPadInputGrabbing(eventFrom(&padButton("hint")));
    setPadButton(PAD_UP, false);
    frame();
    EXPECT_TRUE(grabbing());
    tapPad(PAD_B);
    EXPECT_EQ(labelOf(padButton("hint")), u"B");
}

TEST_F(ControlsTest, KeyGrabsRefuseTakenAndReservedKeysAndEndOnEscOrTheSameKey)
{
    Controls& c = screen();
    startKeyGrab("jump");
    // A refused key leaves the grab open and brings up the notice, so the player can try another
    // at once. Esc then ends the grab, clears the notice and leaves the old label.
    tapKey(KEY_RIGHT);
    EXPECT_TRUE(grabbing()) << "the arrows steer the menus";
    EXPECT_TRUE(inUseShown());
    tapKey('w');
    EXPECT_TRUE(grabbing()) << "forward shows w";
    tapKey(KEY_ESCAPE);
    EXPECT_FALSE(grabbing());
    EXPECT_FALSE(inUseShown());
    EXPECT_TRUE(c.getPendingChanges().empty());
    EXPECT_EQ(labelOf(keyButton("jump")), u"space");

    startKeyGrab("jump");
    tapKey(KEY_SPACE);
    EXPECT_FALSE(grabbing());
    EXPECT_TRUE(c.getPendingChanges().empty()) << "the key it already shows";

    // Choosing the key a button already has is no conflict with itself: the grab just ends,
    // without a notice.
    startKeyGrab("right");
    tapKey('d');
    EXPECT_FALSE(grabbing()) << "its own key again";
    startKeyGrab("use_rocket");
    tapMouse(1);
    EXPECT_EQ(labelOf(keyButton("use_rocket")), u"MMB");
}

TEST_F(ControlsTest, GrabsTakeTheButtonReleasedNotOneStillHeld)
{
    Controls& c = screen();
    startKeyGrab("use_rocket");
    // The left button goes down first and stays down while the middle one is pressed and released.
    // The middle one is the binding, and the later release of the left one finds no grab running
    // and changes nothing.
    mouse->buttonDown(0);
    frame();
    mouse->buttonDown(1);
    frame();
    frame();
    mouse->buttonUp(1);
    frame();
    EXPECT_EQ(labelOf(keyButton("use_rocket")), u"MMB");
    mouse->buttonUp(0);
    frame();
    EXPECT_EQ(c.getPendingChanges().at("use_rocket")->narrowDisplayName(), "MMB");

    startPadGrab("hint");
    setPadButton(PAD_Y, true);
    frame();
    setPadButton(PAD_B, true);
    frame();
    frame();
    setPadButton(PAD_B, false);
    frame();
    EXPECT_EQ(labelOf(padButton("hint")), u"B");
    setPadButton(PAD_Y, false);
    frame();
    EXPECT_EQ(labelOf(padButton("hint")), u"B");
}

TEST_F(ControlsTest, PadGrabsJudgeThePadColumnAloneAndEndOnEscOnly)
{
    Controls& c = screen();
    startPadGrab("hint");
    tapKey('q');
    EXPECT_TRUE(grabbing()) << "keys are not pad buttons";
    // A belongs to jump in the pad column and is refused, while UP is free there. The q before it
    // is neither taken nor refused, because a pad grab listens to the keyboard for Esc alone.
    tapPad(PAD_A);
    EXPECT_TRUE(grabbing()) << "jump's pad button shows A";
    EXPECT_TRUE(inUseShown());
    tapPad(PAD_UP);
    EXPECT_FALSE(grabbing());
    EXPECT_EQ(labelOf(padButton("hint")), u"UP");
    EXPECT_EQ(c.getPendingChanges().at("hintPad")->narrowDisplayName(), "UP");

    startPadGrab("restart");
    tapKey(KEY_ESCAPE);
    EXPECT_FALSE(grabbing());
    EXPECT_EQ(labelOf(padButton("restart")), u"BACK");
}

TEST_F(ControlsTest, APlayerWithOnlyAPadCanLeaveAKeyGrab)
{
    Controls& c = screen();
    tapPad(PAD_A);
    c.startKeyInputGrabbing(eventFrom(&keyButton("jump")));
    // In a key grab B cancels, as a pad has no Esc. In a pad grab B is an ordinary button that can
    // be bound, as the tests above do.
    tapPad(PAD_B);
    EXPECT_FALSE(grabbing());
    EXPECT_TRUE(c.getPendingChanges().empty());
    EXPECT_FALSE(menu->getInputController()->isSuspended());
}

TEST_F(ControlsTest, ResetReturnsToTheDefaultsAndSkipsDefaultsThatNameNothing)
{
    Controls& c = screen();
    startKeyGrab("jump");
    tapKey('j');
    // Three changed defaults: the one for hint names no key, so that row must stay as it is. The
    // two for the inverted mouse disagree, and the checked box afterwards shows that
    // input.invertMouse is the one that is read.
    defaults().setValue("controls.hint", "no such key");
    defaults().setValue("input.invertMouse", "true");
    defaults().setValue("controls.invertMouse", "false");
    c.reset(quarn::gui::CommandEvent());

    EXPECT_EQ(labelOf(keyButton("jump")), u"space");
    EXPECT_EQ(labelOf(keyButton("hint")), u"h") << "left as it was";
    EXPECT_TRUE(c.getInvertCheckBox()->isChecked()) << "read under the key the screen uses";
    // Jump is pending because its label changed from j back to space, although the player still
    // has space. Hint is absent, since its default could not be used.
    EXPECT_EQ(pendingNames(), (std::vector<std::string>{"invertmouse", "jump"}));

    c.applyChanges();
    EXPECT_EQ(input().keyControlName(InputController::ACTION_JUMP), "space");
    EXPECT_EQ(input().keyControlName(InputController::ACTION_HINT), "h");
    EXPECT_TRUE(input().isInvertMouse());
    EXPECT_TRUE(c.getPendingChanges().empty());
}

TEST_F(ControlsTest, LeavingHandsTheChangesToThePlayerAndWritesBothFiles)
{
    Controls& c = screen();
    startKeyGrab("use_laser");
    tapKey('l');
    startPadGrab("jump");
    tapPad(PAD_B);
    // The slider's value is set first and the handler then called with the same number, as a drag
    // would report it. One slider drives both sensitivities, and at 100 the joystick's is ten
    // times the mouse's.
    c.getSensitivitySlider()->setValue(100, true);
    c.sensitivity(eventFrom(c.getSensitivitySlider(), 100));

    c.back(quarn::gui::CommandEvent());
    EXPECT_EQ(menu->backs, 1);
    EXPECT_EQ(input().keyControlName(InputController::ACTION_USE_LASER), "l");
    EXPECT_EQ(input().padControlName(InputController::ACTION_JUMP), "B");
    EXPECT_FLOAT_EQ(input().getMouseSensitivity(), 0.012f);
    EXPECT_FLOAT_EQ(input().getJoystickSensitivity(), 0.12f);

    std::map<std::string, std::string> written = userFile("controls.txt");
    EXPECT_EQ(written["controls.use_laser"], "l");
    EXPECT_EQ(written["controls.jumpPad"], "B");
    EXPECT_EQ(userFile("options.txt")["input.sensitivity"], "100");

    // Nothing pending: both files are written again all the same.
    std::filesystem::remove(kernel::filesystem::findUserDataFile("controls.txt"));
    std::filesystem::remove(kernel::filesystem::findUserDataFile("options.txt"));
    c.applyChanges();
    EXPECT_EQ(userFile("controls.txt")["controls.use_laser"], "l");
    EXPECT_EQ(userFile("options.txt")["input.sensitivity"], "100");
}

// The screen in German, its key names read from the game's own table.
class GermanControlsTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the options and the folder used here are set up by it. The
        // link makes the game's assets reachable by a relative path, and the language is set
        // before a test builds the screen, whose labels are made then.
        ControlsTest::SetUp();
        std::filesystem::create_directory_symlink(std::filesystem::path(QUARN_SOURCE_DIR) / "assets", "assets");
        options().setValue("game.language", "de");
    }
};

TEST_F(GermanControlsTest, KeysShowTheirGermanNamesWhichStillStandForTheKeys)
{
    Controls& c = screen();
    EXPECT_EQ(labelOf(keyButton("jump")), u"Leertaste");
    EXPECT_EQ(labelOf(keyButton("menu")), u"Esc");
    EXPECT_EQ(labelOf(keyButton("forward")), u"w");
    EXPECT_EQ(labelOf(keyButton("use_laser")), u"LMB");
    EXPECT_EQ(labelOf(padButton("restart")), u"BACK") << "pad buttons keep the names printed on them";

    // The key a button already shows ends its grab; another button's is taken.
    startKeyGrab("jump");
    tapKey(KEY_SPACE);
    EXPECT_FALSE(grabbing());
    EXPECT_TRUE(c.getPendingChanges().empty());
    startKeyGrab("hint");
    // Space is refused although jump's label reads Leertaste, so a taken key is recognised under
    // its translated name too.
    tapKey(KEY_SPACE);
    EXPECT_TRUE(grabbing());
    EXPECT_TRUE(inUseShown());
    tapKey(KEY_ESCAPE);

    // A new key shows its German name and binds by its own; the reset brings
    // back the German default and leaves the buttons that show theirs.
    startKeyGrab("jump");
    tapKey(KEY_BACKSPACE);
    EXPECT_EQ(labelOf(keyButton("jump")), u"Rücktaste");
    // Only the label is translated. The pending change keeps the key's own name, and so does the
    // file at the end, which therefore does not depend on the language.
    EXPECT_EQ(c.getPendingChanges().at("jump")->narrowDisplayName(), "backspace");
    c.reset(quarn::gui::CommandEvent());
    EXPECT_EQ(labelOf(keyButton("jump")), u"Leertaste");
    // The other buttons already show their defaults, so the reset adds no pending change for them.
    EXPECT_EQ(pendingNames(), std::vector<std::string>{"jump"});
    c.applyChanges();
    EXPECT_EQ(input().keyControlName(InputController::ACTION_JUMP), "space");
    EXPECT_EQ(userFile("controls.txt")["controls.jump"], "space");
}

} // namespace controlsscreen
} // namespace quarn::pebblewick::test
