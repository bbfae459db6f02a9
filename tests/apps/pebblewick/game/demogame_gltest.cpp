// The game named "demo" on the committed assets: its start kernel shows the
// scripted menu, and its game kernel finds every stage's level content in
// the game's own folder, assets/levels/demo.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/menu.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/updateable.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/window.h"
#include "tests/apps/pebblewick/game/builtassets.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
// Named, so the folder's unity batches keep each file's helpers apart.
namespace demogame {

namespace fs = std::filesystem;
namespace kernel = quarn::pebblewick::kernel;

// Starts the game from the demo menu once it is up.
class MenuStarter : public quarn::core::Updateable
{
public:
    void update(double, double) override
    {
        // Counts every update, also those before the menu exists. The 601st one records a failure
        // and closes the app, so a menu that stays away ends the test instead of leaving the
        // kernel's loop running.
        if (++frames > 600) {
            ADD_FAILURE() << "the menu did not come up";
            quarn::pebblewick::Kernel::instance()->closeApp();
            return;
        }
        StageManager* stages = StageManager::instance();
        // Both the manager and the stage can be null this early, and the cast gives null for a
        // stage of another type. Each of these cases waits for the next update.
        auto* menu = stages ? dynamic_cast<Menu*>(stages->getStageByName("menu")) : nullptr;
        if (!menu || menu->getState() != Stage::STAGE_ACTIVE)
            return;
        // Read before the start is sent, so it tells of the menu as the player would find it.
        logoShown = menu->getLogoMenu() && !menu->getLogoMenu()->isHidden();
        menu->startHandler(quarn::gui::CommandEvent());
    }

    int frames = 0;
    bool logoShown = false;
};

class DemoGameTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        // The base fixture owns work, so its set-up comes before the copy into that folder.
        UserFilesTest::SetUp();
        quarn::test::copyBuiltAssets(QUARN_SOURCE_DIR, work);
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
    }

    static void parse(std::vector<const char*> arguments)
    {
        // Puts the program name at index 0, where argv has it: two options become an argument
        // count of 3. The vector lives only until this function returns.
        arguments.insert(arguments.begin(), "pebblewick");
        kernel::Settings::instance().parse(int(arguments.size()), const_cast<char**>(arguments.data()));
    }

    quarn::test::LogCapture log;
};

TEST_F(DemoGameTest, TheDemoStartsFromItsMenuAndBakesEveryStageFromItsOwnFolder)
{
    MenuStarter starter;
    parse({"--game=demo", "--audio=null"});
    // The kernel's loop runs inside runDialogKernel, so the starter has to be registered before
    // that call. It is a local registered by address, hence the removal as soon as the kernel is
    // back.
    quarn::logic::Pacemaker::instance().addUpdateable(&starter);
    // Starts at 1, so a kernel that leaves it unwritten fails the check for 0.
    int exitCode = 1;
    const bool started = kernel::runDialogKernel(exitCode);
    quarn::logic::Pacemaker::instance().removeUpdateable(&starter);
    kernel::Settings::instance().release();
    EXPECT_TRUE(started);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(starter.logoShown);

    // A second run with its own arguments, after the first run's settings were released.
    parse({"--game=demo", "--bake", "--audio=null"});
    EXPECT_EQ(kernel::runGameKernel(), 0);
    kernel::Settings::instance().release();
    EXPECT_TRUE(log.contains("Baking completed in ")) << log.text();
    for (const char* level : {"00intro", "demo01"})
        EXPECT_TRUE(fs::exists(work / "assets/bin/level" / (std::string(level) + ".level"))) << level;
    EXPECT_TRUE(fs::exists(work / "assets/bin/level/demo01_baked.dds"));
    for (const char* fault : {"does not exist", "File not found", "Couldn't find '"})
        EXPECT_FALSE(log.contains(fault)) << fault << "\n" << log.text();
}

} // namespace demogame
} // namespace quarn::pebblewick::test
