#include <gtest/gtest.h>

#include <filesystem>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/graphics/display.h"
#include "quarn/input/inputmanager.h"
#include "quarn/io/ioexception.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/scratchdirectory.h"

namespace {

namespace kernel = quarn::pebblewick::kernel;
using quarn::pebblewick::Kernel;

class GameRunnerTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        quarn::test::writeFile(work / "assets/scripts/preloader.lua", "function preload(provider) end\n");
        std::filesystem::create_directories(work / "assets/levels/episode1");
        const char* arguments[] = {"pebblewick", "--display=null", "--audio=null", "--input=null"};
        kernel::Settings::instance().parse(4, const_cast<char**>(arguments));
    }
    void TearDown() override
    {
        kernel::Settings::instance().release();
        UserFilesTest::TearDown();
    }
};

TEST_F(GameRunnerTest, AMissingStageListStopsTheStartedComponentsBeforeItGoesOn)
{
    EXPECT_THROW(kernel::runGameKernel(), quarn::io::FileNotFoundException);
    EXPECT_EQ(Kernel::instance(), nullptr);
    EXPECT_FALSE(quarn::graphics::Display::isDisplayOpen());
    EXPECT_FALSE(quarn::input::InputManager::exists());
    EXPECT_FALSE(quarn::audio::AudioDevice::hasInstance());
}

TEST_F(GameRunnerTest, TheStageListClosingTheGameEndsWithStatusOne)
{
    quarn::test::writeFile(work / "assets/scripts/stages.lua", "quarn.pebblewick.Kernel.instance():closeApp()\n");
    EXPECT_EQ(kernel::runGameKernel(), 1);
    EXPECT_FALSE(quarn::graphics::Display::isDisplayOpen());
}

TEST_F(GameRunnerTest, TheDialogKernelWithoutADialogDoesNotStartTheGame)
{
    EXPECT_FALSE(kernel::runDialogKernel());
    EXPECT_EQ(Kernel::instance(), nullptr);
}

} // namespace
