/*
 * Runs the pause menu over a live level and checks how control passes between the two stages.
 * Opening it pauses the level, switches off its input and hides the player; resuming or restarting
 * must undo this, while leaving for the title ends both stages. Tests open the menu by Escape or
 * by openIngameMenu(), call the menu's own handlers as a button would, and run frames before they
 * check stage states, because the changes are carried out over the following frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/stage/openingamemenu.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "tests/apps/pebblewick/menu/boardstagefixture.h"
#include "tests/support/logcapture.h"

// The fixture reads the game's shaders from the source tree.
static_assert(sizeof(QUARN_SOURCE_DIR) > 1);

namespace quarn::pebblewick::test {
namespace {

class IngameMenuTest : public BoardStageFixture
{
protected:
    // Whether every input controller of the level with the id is enabled
    // (false when it has none).
    bool inputEnabled(int id) const
    {
        // Stays false until a controller with the id is found, so an unknown id does not count as
        // enabled. A single disabled one settles the answer.
        bool any = false;
        for (const BaseInputControllerRefPtr& controller : level->getInputControllers()) {
            if (controller->getIdentifier() != id)
                continue;
            if (!controller->isEnabled())
                return false;
            any = true;
        }
        return any;
    }
    std::vector<std::string> focusNames() const
    {
        std::vector<std::string> names;
        // A null entry becomes an empty name, which keeps the others at their focus positions.
        for (quarn::gui::Window* window : menu->getElements())
            names.push_back(window ? window->getName() : "");
        return names;
    }
};

TEST_F(IngameMenuTest, EscapeOpensThePauseMenuOverTheStillLevelAndEscapeClosesIt)
{
    // Taken before the menu opens, as the camera is expected one unit above this spot afterwards.
    const quarn::math::Vector standing = player->getScene()->translationAbsolute();
    openWithEscape();
    EXPECT_EQ(level->getState(), Stage::STAGE_PAUSED);
    EXPECT_FALSE(inputEnabled(stage::INPUT_LEVEL));
    EXPECT_TRUE(player->getNode()->isHidden());
    EXPECT_FALSE(player->getCameraController()->isEnabled());
    const quarn::math::Vector camera = level->getCamera()->getTranslation();
    EXPECT_NEAR(camera.x, standing.x, 1e-4f);
    EXPECT_NEAR(camera.y, standing.y + 1.0f, 1e-4f);
    EXPECT_NEAR(camera.z, standing.z, 1e-4f);
    // Turned round about the vertical: the camera looks the other way.
    const quarn::math::Quaternion turned = level->getCamera()->getRotation();
    const quarn::math::Quaternion facing = player->getScene()->rotationAbsolute();
    // The dot product of two unit quaternions is the cosine of half the angle between them: a half
    // turn gives cos 90° = 0, no turn gives 1. The absolute value is taken because q and -q are
    // the same rotation.
    EXPECT_NEAR(std::abs(turned.x * facing.x + turned.y * facing.y + turned.z * facing.z + turned.w * facing.w),
                0.0f, 1e-4f);
    EXPECT_EQ(focusNames(), (std::vector<std::string>{"Resume", "Restart", "SelectLevel", "Possessions", "Gainment",
                                                      "Controls", "Options", "Quit", "MainMenu", "Credits"}));
    EXPECT_EQ(menu->getCurrent(), 0);
    EXPECT_TRUE(menu->getRestartDialogWindow()->isHidden());
    EXPECT_FALSE(menu->getPanel()->isHidden());

    // Closing must bring back what opening took away: the level's state, its input, the visible
    // player and the player's camera.
    press(27);
    frame(60);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    EXPECT_TRUE(inputEnabled(stage::INPUT_LEVEL));
    EXPECT_FALSE(player->getNode()->isHidden());
    EXPECT_TRUE(player->getCameraController()->isEnabled());
    EXPECT_EQ(menu->getPossessionsScreen(), nullptr) << "released with the content";

    // The level's Esc works again.
    openWithEscape();
}

TEST_F(IngameMenuTest, ThePossessionsKeyOpensStraightOnThePossessionsAndBackResumesTheLevel)
{
    quarn::pebblewickreflectors::reflectBoards();
    openIngameMenu(level);
    EXPECT_FALSE(inputEnabled(stage::INPUT_LEVEL)) << "switched off before the menu starts";
    frame(60);
    ASSERT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
    Possessions* screen = menu->getPossessionsScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(menu->getOpenScreen(), screen->getWindow());
    EXPECT_EQ(menu->getChildNavigable(), screen);
    // The request to start on the possessions is used up once the screen is open, and the second
    // call below must not set it again.
    EXPECT_FALSE(menu->isOpenPossessions());
    EXPECT_TRUE(menu->getPanel()->isHidden()) << "the map picture is gone";
    EXPECT_TRUE(menu->getButtonPanel()->isHidden());
    EXPECT_FALSE(screen->getWindow()->isHidden());

    // Opening again while it runs changes nothing.
    openIngameMenu(level);
    EXPECT_FALSE(menu->isOpenPossessions());

    // Opened this way, going back ends the whole menu instead of showing the button panel.
    screen->back(quarn::gui::CommandEvent());
    frame(60);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    EXPECT_TRUE(inputEnabled(stage::INPUT_LEVEL));
}

TEST_F(IngameMenuTest, RestartAnsweredYesClosesTheMenuAndRestartsThePlayer)
{
    openWithEscape();
    menu->restart();
    // restart() just asks; the level is not restarted until the dialog is answered.
    EXPECT_FALSE(menu->getRestartDialogWindow()->isHidden());
    EXPECT_EQ(menu->getOpenDialog(), menu->getRestartDialog());
    // Emptied so that the comparison below covers what the answer alone causes. The entry must be
    // there before another frame runs.
    log.clear();
    menu->selectRestartYes(quarn::gui::CommandEvent());
    EXPECT_TRUE(menu->getRestartDialogWindow()->isHidden());
    EXPECT_EQ(menu->getOpenDialog(), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"enter restart"});
    frame(60);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    EXPECT_TRUE(inputEnabled(stage::INPUT_LEVEL));
}

TEST_F(IngameMenuTest, NoGivesTheFocusBackToTheMenu)
{
    openWithEscape();
    menu->setMouseMode(false);
    menu->mainmenu();
    EXPECT_EQ(menu->getOpenDialog(), menu->getMainMenuDialog());
    menu->selectMainMenuNo(quarn::gui::CommandEvent());
    EXPECT_TRUE(menu->getMainMenuDialogWindow()->isHidden());
    EXPECT_EQ(menu->getOpenDialog(), nullptr);
    frame(5);
    EXPECT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
    // The focus lands on Resume, the first element, not on the button that opened the dialog.
    EXPECT_EQ(quarn::gui::GuiManager::getInstance().getLastIntersectedWindow(), menu->getResumeButton());
}

TEST_F(IngameMenuTest, MainMenuAnsweredYesLeavesEverythingForTheTitle)
{
    // Stands in for the title stage, found by its name, and lets the test see that it becomes
    // active.
    auto* title = new MarkStage("00intro");
    stages->addStage(title);
    openWithEscape();
    menu->mainmenu();
    menu->selectMainMenuYes(quarn::gui::CommandEvent());
    EXPECT_TRUE(menu->getMainMenuDialogWindow()->isHidden());
    frame(2);
    EXPECT_EQ(title->getState(), Stage::STAGE_ACTIVE);
    EXPECT_EQ(level->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE);
}

TEST_F(IngameMenuTest, MainMenuAnsweredYesWithoutTheTitleStageSaysSo)
{
    openWithEscape();
    // Set up before the answer is given, so that the message naming the absent stage is caught.
    quarn::test::LogCapture capture;
    menu->selectMainMenuYes(quarn::gui::CommandEvent());
    EXPECT_TRUE(capture.contains("00intro"));
    frame(2);
    // Level and menu are ended even though there is no title stage to go to.
    EXPECT_EQ(level->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(menu->getState(), Stage::STAGE_INACTIVE);
}

} // namespace
} // namespace quarn::pebblewick::test
