/*
 * Runs the start kernel's menu twice, once with an empty menu script and once with the script from
 * the source tree, and plays it from inside. Each fixture writes a small asset folder, parses the
 * settings and registers a player with the Pacemaker. runDialogKernel then keeps control until the
 * menu ends, while the player's update looks at the live menu, sends it handlers by name and
 * stores what it saw in public fields. The test bodies compare those fields afterwards, when the
 * kernel and its menu can no longer be asked. A frame limit in each player ends a run that gets
 * stuck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/kernel/audio.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/menu.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/updateable.h"
#include "quarn/graphics/display.h"
#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/guimanager.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::pebblewick::test {
// Named, so the folder's unity batches keep each file's helpers apart.
namespace demomenukernel {

namespace kernel = quarn::pebblewick::kernel;

// Plays the demo menu from inside its frame loop: looks at it, then sends
// the handlers the GUI's own call actions, as its buttons would.
class DemoPlayer : public quarn::core::Updateable
{
public:
    void update(double, double) override
    {
        quarn::pebblewick::Kernel* running = quarn::pebblewick::Kernel::instance();
        StageManager* stages = StageManager::instance();
        auto* menu = stages ? dynamic_cast<Menu*>(stages->getStageByName("menu")) : nullptr;
        // Counted before the menu is looked for, so the test's limit of 200 covers the start-up as
        // well.
        ++frames;
        // The seen flag lets this block run once, on the first update with an active menu. Later
        // updates only count frames.
        if (menu && menu->getState() == Stage::STAGE_ACTIVE && !seen) {
            seen = true;
            // One component of the right type is enough: the flag stays true once a cast succeeds.
            for (const auto& component : running->getComponents())
                audio = audio || dynamic_cast<kernel::Audio*>(component.get());
            audioDevice = quarn::audio::AudioDevice::hasInstance();
            width = quarn::graphics::Display::instance().width();
            height = quarn::graphics::Display::instance().height();
            entries = menu->getResolutionChoice()->getEntries();
            // Builds the list the menu is expected to offer. Modes that share a size, such as two
            // of 1024 x 576, give one entry, at the place of the first. The test compares the
            // lists with ==, so the order counts too.
            for (const quarn::graphics::DisplayMode& mode :
                 quarn::graphics::Display::instance().getDisplayModes()) {
                const std::string text = std::to_string(mode.width) + " x " + std::to_string(mode.height);
                // Widening character by character is enough here, as the text holds only digits,
                // spaces and an x.
                const std::u16string entry(text.begin(), text.end());
                if (std::find(sizes.begin(), sizes.end(), entry) == sizes.end())
                    sizes.push_back(entry);
            }
            // Options, the last size, back (which saves), then start.
            send(menu, "optionsHandler");
            // With four entries this selects index 3. It has to be the last one, because the test
            // compares the saved size with entries.back().
            menu->getResolutionChoice()->setSelection(std::int32_t(entries.size()) - 1, true);
            send(menu, "resolutionHandler");
            send(menu, "optionsBackHandler");
            send(menu, "startHandler");
        }
        // The way out when start does not end the menu. The count is then past 200, which the
        // test's check on frames reports.
        if (frames > 200)
            running->closeApp();
    }

    // Names the handler by a string and passes the menu as a reflected value, so the call goes
    // through the reflection that the GUI uses and not straight to the C++ method.
    // ScriptedMenuPlayer sends its handlers through here too.
    static void send(Menu* menu, const char* handler)
    {
        quarn::core::RefPtr<quarn::logic::CallAction> action(
            quarn::gui::GuiManager::createCallAction(quarn::reflect::Value(menu), handler));
        // The handlers take one event, so the action needs exactly this argument before it is
        // executed.
        action->addArgument(quarn::reflect::Value(quarn::gui::CommandEvent()));
        action->execute();
    }

    int frames = 0;
    bool seen = false;
    bool audio = false;
    bool audioDevice = false;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::u16string> entries;
    std::vector<std::u16string> sizes;
};

class DemoMenuKernelTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        // The game is chosen by this file, as the arguments below name none.
        quarn::test::writeFile(work / "assets/defaults.txt", "[game]\nname = demo\n");
        quarn::test::writeFile(work / "assets/scripts/preloader.lua", "function preload(provider) end\n");
        // An initLevel that does nothing: what this test sees comes from the menu's own code,
        // without the script's logo and steps.
        quarn::test::writeFile(work / "assets/scripts/menu.lua", "function initLevel(stage) end\n");
        quarn::test::writeFile(work / "assets/scripts/menupreloader.lua",
                               "-- the test's menu has no pictures\n");
        std::filesystem::create_directories(work / "assets/levels/demo");
        // Other tests' windows on the shared X server take the focus at any
        // moment: the game must not sleep and pause the level then.
        const char* arguments[] = {"pebblewick", "--audio=null", "--sleep=false"};
        // The count has to match the array above, program name included.
        kernel::Settings::instance().parse(3, const_cast<char**>(arguments));
        quarn::logic::Pacemaker::instance().addUpdateable(&player);
    }
    void TearDown() override
    {
        // The Pacemaker was given the address of a fixture member, so it is taken back before the
        // fixture is destroyed.
        quarn::logic::Pacemaker::instance().removeUpdateable(&player);
        kernel::Settings::instance().release();
        UserFilesTest::TearDown();
    }
    DemoPlayer player;
};

// The demo game's start kernel shows the scripted menu in its 1024 x 576
// window; its options go to options.txt and start begins the game.
TEST_F(DemoMenuKernelTest, TheDemoGameStartsThroughTheScriptedMenu)
{
    int exitCode = 1;
    EXPECT_TRUE(kernel::runDialogKernel(exitCode));
    EXPECT_EQ(exitCode, 0);
    // Without a seen menu the fields below hold only their starting values, and comparing them
    // would tell nothing.
    ASSERT_TRUE(player.seen);
    EXPECT_LT(player.frames, 200);
    EXPECT_EQ(player.width, 1024u);
    EXPECT_EQ(player.height, 576u);
    EXPECT_TRUE(player.audio) << "the menu's sounds need the audio component";
    EXPECT_TRUE(player.audioDevice);
    EXPECT_EQ(player.entries, player.sizes) << "one entry per size";
    // Two empty lists would pass the comparison above, and back() below needs an entry.
    ASSERT_FALSE(player.entries.empty());

    const std::string options = kernel::filesystem::findUserDataFile("options.txt");
    ASSERT_FALSE(options.empty());
    quarn::pebblewick::settings::SettingsContainer written;
    written.loadFromFile(options);
    const std::string last(player.entries.back().begin(), player.entries.back().end());
    // Joins the saved numbers in the form of the menu's entries, such as "1024 x 576".
    EXPECT_EQ(written.getValue("display.width") + " x " + written.getValue("display.height"), last);
    EXPECT_EQ(quarn::pebblewick::Kernel::instance(), nullptr);
}

// Plays the game's own menu script at a fixed step: the logo, the intro
// text, the main menu; options slides the main menu away and shows the
// options, back brings it again; quit leaves the game unstarted.
class ScriptedMenuPlayer : public quarn::core::Updateable
{
public:
    // The phase changes right after a handler is sent, so it names what is awaited: LOGO waits for
    // menu step 2, OPTIONS for step 3, BACK for step 2 again, and QUIT for nothing more.
    enum Phase { LOGO, MAIN, OPTIONS, BACK, QUIT };

    void update(double, double) override
    {
        quarn::pebblewick::Kernel* running = quarn::pebblewick::Kernel::instance();
        // The message prints the phase as its number, so a run stuck on the way to the options
        // reports 2.
        if (++frames > 600) {
            ADD_FAILURE() << "phase " << phase << " not left";
            running->closeApp();
            return;
        }
        if (!clocked) {
            clocked = true;
            // Each reading moves the time on by a thirtieth of a second, however long the frame
            // really took, so 30 readings make one second. The time lives in the lambda; setting
            // the clock again would start it from zero, which clocked prevents.
            running->setClock([time = 0.0]() mutable { return time += 1.0 / 30.0; });
        }
        StageManager* stages = StageManager::instance();
        auto* menu = stages ? dynamic_cast<Menu*>(stages->getStageByName("menu")) : nullptr;
        if (!menu || menu->getState() != Stage::STAGE_ACTIVE)
            return;
        switch (phase) {
        case LOGO:
            // Written anew on every update of step 0, so the last look before the step changes is
            // the one that counts.
            if (menu->getMenuStep() == 0) {
                logoSeen = menu->getLogoMenu() && !menu->getLogoMenu()->isHidden() && menu->getMainMenu() &&
                           menu->getMainMenu()->isHidden();
            } else if (menu->getMenuStep() == 2) {
                // Every window of the menu hangs in the stage's scene.
                for (quarn::gui::Window* window : {menu->getBackground(), menu->getMainMenu(), menu->getLoadingMenu(),
                                                   menu->getCreditsMenu(), menu->getOptionsMenu(), menu->getLogoMenu()})
                    placed = placed && window && window->getParent() == menu->getScene();
                mainShown = !menu->getMainMenu()->isHidden() && menu->getLogoMenu()->isHidden();
                // Stored before the options are opened, as both later checks of the slide measure
                // from this position.
                mainX = menu->getMainMenu()->getTranslation().x;
                DemoPlayer::send(menu, "optionsHandler");
                phase = OPTIONS;
            }
            break;
        case OPTIONS:
            if (menu->getMenuStep() == 3) {
                optionsShown = !menu->getOptionsMenu()->isHidden() && !menu->getAnimateToOptions();
                // Movement to the left by more than 100 units is required: from 300, the menu has
                // to be below 200.
                slidAway = menu->getMainMenu()->getTranslation().x < mainX - 100.0f;
                DemoPlayer::send(menu, "optionsBackHandler");
                phase = BACK;
            }
            break;
        case BACK:
            if (menu->getMenuStep() == 2) {
                // The position is compared exactly, so the menu has to end on the stored x and not
                // merely near it.
                backAgain = !menu->getAnimateFromOptionsToMenu() && menu->getOptionsMenu()->isHidden() &&
                            menu->getMainMenu()->getTranslation().x == mainX;
                DemoPlayer::send(menu, "quitHandler");
                phase = QUIT;
            }
            break;
        case MAIN:
        case QUIT:
            break;
        }
    }

    int frames = 0;
    bool clocked = false;
    Phase phase = LOGO;
    bool logoSeen = false;
    // Starts true, and one missing or misplaced window turns it false for good. It would also stay
    // true if the windows were never looked at; mainShown, set in the same branch, starts false
    // and covers that case.
    bool placed = true;
    bool mainShown = false;
    bool optionsShown = false;
    bool slidAway = false;
    bool backAgain = false;
    float mainX = 0.0f;
};

class ScriptedMenuTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        quarn::test::writeFile(work / "assets/defaults.txt", "[game]\nname = demo\n");
        quarn::test::writeFile(work / "assets/scripts/preloader.lua", "function preload(provider) end\n");
        // The real script is copied here, unlike the stub in the fixture above, since its steps
        // are what the player follows.
        std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "assets/scripts/menu.lua",
                                   work / "assets/scripts/menu.lua");
        // Without pictures: the script draws untextured windows then.
        quarn::test::writeFile(work / "assets/scripts/menupreloader.lua", "-- no pictures\n");
        std::filesystem::create_directories(work / "assets/levels/demo");
        // Other tests' windows on the shared X server take the focus at any
        // moment: the game must not sleep and pause the level then.
        const char* arguments[] = {"pebblewick", "--audio=null", "--sleep=false"};
        kernel::Settings::instance().parse(3, const_cast<char**>(arguments));
        quarn::logic::Pacemaker::instance().addUpdateable(&player);
    }
    void TearDown() override
    {
        quarn::logic::Pacemaker::instance().removeUpdateable(&player);
        kernel::Settings::instance().release();
        UserFilesTest::TearDown();
    }
    ScriptedMenuPlayer player;
};

TEST_F(ScriptedMenuTest, TheMenuScriptShowsTheLogoThenTheMainMenuAndSlidesToTheOptionsAndBack)
{
    int exitCode = 1;
    // The return value and the exit code are separate answers: a started game gives true and 0, a
    // declined one false and 0.
    EXPECT_FALSE(kernel::runDialogKernel(exitCode)) << "quit leaves the game unstarted";
    EXPECT_EQ(exitCode, 0) << "a declined menu is no failure";
    // QUIT is reached only through every earlier wait, so this check covers the whole path. The
    // flags below tell what was on show along it.
    EXPECT_EQ(player.phase, ScriptedMenuPlayer::QUIT);
    EXPECT_TRUE(player.logoSeen);
    EXPECT_TRUE(player.placed);
    EXPECT_TRUE(player.mainShown);
    EXPECT_TRUE(player.optionsShown);
    EXPECT_TRUE(player.slidAway);
    EXPECT_TRUE(player.backAgain);
}

} // namespace demomenukernel
} // namespace quarn::pebblewick::test
