/*
 * Drives the level board inside a live menu and checks which levels can be chosen, whose record
 * the board shows, and what choosing a level does to the stages. Each test sets kernel::isRetail,
 * and the profile or extra stages where it needs them, before it brings the board up. Most tests
 * then call the board's handlers directly with made-up events, while the last two go through the
 * pointer, picking included. Frames are run between an action and the checks on stage states,
 * because the switch from menu to level is looked at only after the frame loop has had its turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "apps/pebblewick/menu/selectlevel.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "tests/apps/pebblewick/menu/boardstagefixture.h"

// The fixture reads the game's shaders from the source tree.
static_assert(sizeof(QUARN_SOURCE_DIR) > 1);

namespace quarn::pebblewick::test {
namespace {

// Puts five more stages beside the fixture's own level, so that six level buttons have a stage.
// The stage "retro" is left out on purpose: tests that want the "levelrun" button add it
// themselves, which also shifts the index of the buttons after it.
class SelectLevelTest : public BoardStageFixture
{
protected:
    void SetUp() override
    {
        BoardStageFixture::SetUp();
        // The flag is global, so a test that changes it would decide the outcome of later tests if
        // TearDown did not put this value back.
        wasRetail = kernel::isRetail;
        // The level itself is "01tutorial".
        for (const char* name : {"01bcliff", "02bridge", "04pyramid", "05inside", "06endfight"})
            stages->addStage(new MarkStage(name));
    }
    void TearDown() override
    {
        kernel::isRetail = wasRetail;
        BoardStageFixture::TearDown();
    }
    // Takes the player's way in: Escape for the pause menu, then the level selection, then two
    // frames before the screen is used. Flag, stages and profile are prepared by the tests before
    // this call.
    SelectLevel& open()
    {
        openWithEscape();
        menu->selectlevel();
        frame(2);
        auto* screen = menu->getSelectLevelScreen().as<SelectLevel>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The level buttons that are unlocked, in focus order.
    static std::vector<std::string> unlocked(const SelectLevel& screen)
    {
        std::vector<std::string> names;
        // Element 0 is the back button, so the levels start at 1.
        for (std::size_t i = 1; i < screen.getElements().size(); ++i)
            if (screen.getElements()[i]->isEnabled())
                names.push_back(screen.getElements()[i]->getName());
        return names;
    }
    // Gives null when the board has no button of that name; the development test relies on this to
    // show that "levelrun" is absent.
    quarn::gui::Button* button(SelectLevel& screen, const std::string& name)
    {
        return dynamic_cast<quarn::gui::Button*>(screen.getWindow()->findChild(name));
    }
    static std::string text(quarn::gui::StaticText* label)
    {
        // Each UTF-16 unit is cut down to one char. That is lossless for the plain ASCII texts
        // compared here, but not for labels with other characters.
        const std::u16string shown = label->getText();
        return std::string(shown.begin(), shown.end());
    }
    bool wasRetail = false;
};

TEST_F(SelectLevelTest, RetailUnlocksALevelOnlyOnceItsItemWasCollected)
{
    kernel::isRetail = true;
    // "retro" brings the seventh level: the tutorial, the five stages from SetUp and this one.
    // With the back button that makes the eight elements expected below.
    stages->addStage(new MarkStage("retro"));
    profile->editCollectedItems().assign(29, 1);
    SelectLevel& screen = open();
    EXPECT_EQ(screen.getElements().size(), 8u) << "the back button and seven levels";
    EXPECT_EQ(unlocked(screen), (std::vector<std::string>{"levelrun", "level01"}));
}

TEST_F(SelectLevelTest, RetailWithoutCountsLeavesOnlyTheRunAndAMissingStageHasNoButton)
{
    kernel::isRetail = true;
    stages->addStage(new MarkStage("retro"));
    // With no counts at all even level01 stays locked, while the run still opens: it does not
    // depend on a collected item.
    profile->editCollectedItems().clear();
    SelectLevel& screen = open();
    EXPECT_EQ(unlocked(screen), std::vector<std::string>{"levelrun"});
}

TEST_F(SelectLevelTest, DevelopmentUnlocksEveryLevelWhoseStageExists)
{
    kernel::isRetail = false;
    SelectLevel& screen = open();
    EXPECT_EQ(unlocked(screen),
              (std::vector<std::string>{"level01", "level02", "level03", "level04", "level05", "level06"}));
    // The button is not made at all, rather than made and locked, and the map from buttons to
    // stages has no entry for it either.
    EXPECT_EQ(button(screen, "levelrun"), nullptr) << "no stage \"retro\"";
    EXPECT_EQ(screen.getButtonStages().count("levelrun"), 0u);
}

TEST_F(SelectLevelTest, PointingAtALevelShowsItsRecordAndLeavingShowsNone)
{
    kernel::isRetail = false;
    // The numbers are chosen so that each label has one possible text: 65 seconds read "01:05", 12
    // cuts against a par of 10 read "2 above 10", and zero tapes of zero must read as numbers, not
    // as dashes.
    persistence::HighScore record = persistence::HighScore::fresh(persistence::levelLeaderboardId("02bridge"));
    record.time = 65.0;
    record.boringStones = 3;
    record.totalBoringStones = 5;
    record.laserUses = 12;
    record.laserPar = 10;
    record.deaths = 2;
    record.tapes = 0;
    record.totalTapes = 0;
    // The untouched record goes in first, so a board that took the first record instead of
    // matching the leaderboard id would show dashes for level03.
    profile->editHighScores().push_back(persistence::HighScore::fresh(persistence::levelLeaderboardId("01bcliff")));
    profile->editHighScores().push_back(record);
    SelectLevel& screen = open();
    EXPECT_EQ(text(screen.getBestTimeLabel()), "BestTime") << "its own name until first filled";

    // Button numbers do not follow the stage names: level03 stands for "02bridge" and level02 for
    // "01bcliff".
    screen.selectButtonEntered(eventOf<quarn::gui::MouseEvent>(button(screen, "level03")));
    EXPECT_EQ(text(screen.getBestTimeLabel()), "01:05");
    EXPECT_EQ(text(screen.getBoringLabel()), "3 out of 5");
    EXPECT_EQ(text(screen.getTapesLabel()), "0 out of 0");
    EXPECT_EQ(text(screen.getParCutsLabel()), "2 above 10");
    EXPECT_EQ(text(screen.getDeathsLabel()), "2");

    // A record of a level never finished holds the worst values.
    screen.selectButtonEntered(eventOf<quarn::gui::MouseEvent>(button(screen, "level02")));
    EXPECT_EQ(text(screen.getBestTimeLabel()), "---");
    EXPECT_EQ(text(screen.getParCutsLabel()), "---");
    EXPECT_EQ(text(screen.getDeathsLabel()), "---");

    screen.selectButtonLeft(eventOf<quarn::gui::MouseEvent>(button(screen, "level02")));
    for (quarn::gui::StaticText* label : {screen.getBestTimeLabel(), screen.getBoringLabel(), screen.getTapesLabel(),
                                          screen.getParCutsLabel(), screen.getDeathsLabel()})
        EXPECT_EQ(text(label), "---");
    // Levels without a record show nothing either; non-buttons are ignored.
    screen.selectButtonEntered(eventOf<quarn::gui::MouseEvent>(button(screen, "level05")));
    EXPECT_EQ(text(screen.getBoringLabel()), "---");
    screen.selectButtonEntered(eventOf<quarn::gui::MouseEvent>(screen.getCard()));
}

TEST_F(SelectLevelTest, KeyboardNavigationSkipsLockedLevels)
{
    kernel::isRetail = true;
    profile->editCollectedItems().clear();
    SelectLevel& screen = open();
    // "retro" is not added here, so the run, which needs no item, cannot turn up as an unlocked
    // element. The back button is the one place the focus can rest.
    ASSERT_EQ(unlocked(screen), std::vector<std::string>{});
    screen.navigate(0);
    EXPECT_EQ(screen.getCurrent(), 0) << "backwards stays on the back button";
    // The search forwards finds no enabled element before the list ends, and must then leave the
    // focus where it was.
    screen.navigate(3);
    EXPECT_EQ(screen.getCurrent(), 0) << "forwards skips every locked level";
}

TEST_F(SelectLevelTest, PressingALevelAsksAndNoGivesItAndTheFocusBack)
{
    kernel::isRetail = false;
    // Both pictures of the button are registered before the board opens. The lit one is kept to
    // tell the pressed look from the normal one.
    addPicture("textures.menu.selectlevel.buttonlevel02n");
    quarn::graphics::Texture* lit = addPicture("textures.menu.selectlevel.buttonlevel02a");
    SelectLevel& screen = open();
    menu->setMouseMode(false);
    // Without "retro" there is no "levelrun" button, so the back button is 0, level01 is 1 and
    // level02 is 2.
    screen.setCurrent(2);
    quarn::gui::Button* level02 = button(screen, "level02");
    ASSERT_EQ(screen.getElements()[2], level02);

    screen.selectButtonPressed(eventOf<quarn::gui::CommandEvent>(level02));
    EXPECT_EQ(screen.getPressedButton(), level02);
    EXPECT_FALSE(level02->isEnabled());
    EXPECT_EQ(level02->getTexture(), lit);
    EXPECT_FALSE(screen.getLoadDialogWindow()->isHidden());
    EXPECT_EQ(screen.getOpenDialog(), screen.getLoadDialog());
    // The key goes to the board, which must hand it on to the open dialog: the dialog's focus
    // moves to 1 and the board's stays at 2.
    screen.navigate(3);
    EXPECT_EQ(screen.getLoadDialog()->getCurrent(), 1) << "the dialog takes the keys";
    EXPECT_EQ(screen.getCurrent(), 2);

    screen.selectLoadNo(eventOf<quarn::gui::CommandEvent>(screen.getLoadDialog()->getNoButton()));
    // What the GUI last picked is read after these frames, once the pointer has been put back on
    // the button.
    frame(2);
    EXPECT_TRUE(screen.getLoadDialogWindow()->isHidden());
    EXPECT_EQ(screen.getOpenDialog(), nullptr);
    EXPECT_EQ(screen.getPressedButton(), nullptr);
    EXPECT_TRUE(level02->isEnabled());
    EXPECT_NE(level02->getTexture(), lit);
    EXPECT_EQ(quarn::gui::GuiManager::getInstance().getLastIntersectedWindow(), level02)
        << "the pointer back on the focused level";
}

TEST_F(SelectLevelTest, YesLeavesEverythingForTheChosenLevel)
{
    kernel::isRetail = false;
    SelectLevel& screen = open();
    quarn::gui::Button* level04 = button(screen, "level04");
    screen.selectButtonPressed(eventOf<quarn::gui::CommandEvent>(level04));
    screen.selectLoadYes(eventOf<quarn::gui::CommandEvent>(screen.getLoadDialog()->getYesButton()));
    EXPECT_EQ(screen.getOpenDialog(), nullptr);
    frame(2);
    // The level the menu was opened over must end up inactive, not merely paused as it is while a
    // pause menu is open.
    EXPECT_EQ(stages->getStageByName("04pyramid")->getState(), Stage::STAGE_ACTIVE);
    EXPECT_EQ(level->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE);
}

// The player's way: the level and Yes picked with the mouse, then in the
// level the pause menu's buttons clicked. The switch must leave nothing of
// the old screen under the pointer or in charge of the GUI.
TEST_F(SelectLevelTest, ClicksInTheChosenLevelsPauseMenuDoWhatTheirButtonsSay)
{
    kernel::isRetail = false;
    // A BoardLevel and not a MarkStage, because the pause menu is opened over it after the switch.
    auto* run = new BoardLevel("retro", world);
    stages->addStage(run);
    SelectLevel& screen = open();
    clickOn(*button(screen, "levelrun"));
    ASSERT_FALSE(screen.getLoadDialogWindow()->isHidden());
    clickOn(*screen.getLoadDialog()->getYesButton());
    frame(3);
    ASSERT_EQ(run->getState(), Stage::STAGE_ACTIVE);
    ASSERT_EQ(menu->getState(), Stage::STAGE_INACTIVE);

    openWithEscape();
    quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
    // A modal window left behind would keep the clicks below from the pause menu's buttons.
    EXPECT_EQ(gui.getModalWindow(), nullptr) << "the old menu's dialog holds the GUI";
    EXPECT_EQ(menu->getOpenScreen(), nullptr) << "the level board is still open";
    clickOn(*panelChild("Resume"));
    frame(60);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE) << "Resume closes the menu";
    EXPECT_EQ(run->getState(), Stage::STAGE_ACTIVE);

    openWithEscape();
    // Pointing is checked apart from clicking, so a failure tells whether the pick or the button's
    // action went wrong.
    pointAt(*panelChild("MainMenu"));
    EXPECT_EQ(gui.getLastIntersectedWindow(), panelChild("MainMenu")) << "the pointer lights no button";
    clickOn(*panelChild("MainMenu"));
    EXPECT_FALSE(menu->getMainMenuDialogWindow()->isHidden()) << "Main menu asks first";
    EXPECT_EQ(run->getState(), Stage::STAGE_PAUSED);
}

// The same from the title menu: the title menu's board, its dialog and the
// button its last click ended on stay with the title menu while the level
// plays, and must not take the pause menu's pointer and clicks.
TEST_F(SelectLevelTest, TheChosenLevelsPauseMenuAnswersAfterALevelChosenOnTheTitleMenu)
{
    kernel::isRetail = false;
    auto* run = new BoardLevel("retro", world);
    stages->addStage(run);
    // A second MainMenu beside the fixture's own. panelChild with a menu as first argument looks
    // in that one; without it, in the fixture's pause menu.
    auto* title = new MainMenu;
    stages->addStage(title);
    stages->activateStage(title);
    frame(2);
    title->showmenu();
    frame(60);
    clickOn(*panelChild(*title, "SelectLevel"));
    auto* screen = title->getSelectLevelScreen().as<SelectLevel>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(title->getOpenScreen(), screen->getWindow());
    clickOn(*button(*screen, "levelrun"));
    clickOn(*screen->getLoadDialog()->getYesButton());
    frame(3);
    ASSERT_EQ(run->getState(), Stage::STAGE_ACTIVE);
    ASSERT_EQ(title->getState(), Stage::STAGE_INACTIVE);

    openWithEscape();
    quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
    pointAt(*panelChild("Restart"));
    EXPECT_EQ(gui.getLastIntersectedWindow(), panelChild("Restart")) << "the pointer lights no button";
    clickOn(*panelChild("Resume"));
    frame(60);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE) << "Resume closes the menu";
    EXPECT_EQ(run->getState(), Stage::STAGE_ACTIVE);
    // The last click on the title menu led to this level. If a later click still reached those old
    // windows, the level would be initialised a second time and the count would be 2.
    EXPECT_EQ(run->inits, 1) << "the click started the level again";
}

} // namespace
} // namespace quarn::pebblewick::test
