#include <gtest/gtest.h>

#include <filesystem>
#include <typeindex>
#include <vector>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/game/inputlogger.h"
#include "quarn/input/inputmessages.h"
#include "apps/pebblewick/game/persistencecomponent.h"
#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/audio.h"
#include "apps/pebblewick/kernel/debuggingcomponent.h"
#include "apps/pebblewick/kernel/graphics.h"
#include "apps/pebblewick/kernel/input.h"
#include "apps/pebblewick/kernel/testrunner.h"
#include "apps/pebblewick/stage/stagemanager.h"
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

TEST(GameComponentsTest, TheGameKernelStartsItsComponentsInOrder)
{
    Kernel kernel;
    kernel::addGameComponents(kernel);
    std::vector<std::type_index> types;
    for (const auto& component : kernel.getComponents())
        types.emplace_back(typeid(*component));
    const std::vector<std::type_index> expected = {
        typeid(kernel::DebuggingComponent), typeid(kernel::PersistenceComponent),
        typeid(kernel::Audio),              typeid(kernel::Graphics),
        typeid(kernel::Input),              typeid(kernel::AssetsComponent),
        typeid(quarn::pebblewick::StageManager), typeid(kernel::TestRunner),
        typeid(kernel::InputLogger)};
    EXPECT_EQ(types, expected);
}

TEST_F(GameRunnerTest, ExitStatusOfTheGameKernel)
{
    struct Case
    {
        const char* what;
        const char* stages;
        int status;
    };
    // Closed before the loop ran: the game did not start.
    const Case cases[] = {
        {"closed by the stage list", "quarn.pebblewick.Kernel.instance():closeApp()\n", 1},
        {"closed by a running stage",
         "local manager = quarn.pebblewick.StageManager.instance()\n"
         "manager:addStage(quarn.pebblewick.Stage('only', 'only.lua'))\n"
         "manager:startDefaultStage()\n",
         0}};
    quarn::test::writeFile(work / "assets/scripts/only.lua",
                           "frames = 0\n"
                           "function updateLevel(stage)\n"
                           "  frames = frames + 1\n"
                           "  if frames == 3 then quarn.pebblewick.Kernel.instance():closeApp() end\n"
                           "end\n");
    for (const Case& test : cases) {
        quarn::test::writeFile(work / "assets/scripts/stages.lua", test.stages);
        EXPECT_EQ(kernel::runGameKernel(), test.status) << test.what;
        EXPECT_FALSE(quarn::graphics::Display::isDisplayOpen()) << test.what;
        EXPECT_EQ(Kernel::instance(), nullptr) << test.what;
    }
}

// A start kernel that failed is no choice of the player's: the program ends
// with the failure's status, not with the 0 of a declined dialog.
TEST_F(GameRunnerTest, ADialogKernelThatCannotOpenItsWindowDoesNotStartTheGame)
{
    int exitCode = 0;
    EXPECT_FALSE(kernel::runDialogKernel(exitCode));
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(Kernel::instance(), nullptr);
}

} // namespace

namespace {

// With a record to play the kernel runs the recorded frames instead of the
// frame loop: status 0 when every entry replayed, 1 when the record held
// something that is no input.
TEST_F(GameRunnerTest, APlayedRecordDrivesTheGameKernel)
{
    quarn::test::writeFile(work / "assets/scripts/stages.lua", "-- no stages\n");
    struct Case
    {
        const char* event;
        int status;
    };
    for (const Case& test : {Case{"keydown", 0}, Case{"quit", 1}}) {
        {
            kernel::InputLogger recorder(kernel::InputLogger::MODE_RECORD, "played.sav");
            kernel::RecordRefPtr record(new kernel::Record());
            kernel::FrameLogRefPtr frame(new kernel::FrameLog(0.0, 0.02));
            kernel::InputState input;
            input.setEvent(test.event);
            quarn::input::KeyState key;
            input.setKeyState(&key);
            frame->addInputState(&input);
            record->addFrameLog(frame);
            recorder.setRecord(record);
            recorder.save();
        }
        kernel::Settings::instance().release();
        const char* arguments[] = {"pebblewick", "--display=null", "--audio=null", "--input=null",
                                   "--inputplay=played.sav"};
        kernel::Settings::instance().parse(5, const_cast<char**>(arguments));
        EXPECT_EQ(kernel::runGameKernel(), test.status) << test.event;
        EXPECT_EQ(Kernel::instance(), nullptr);
    }
}

} // namespace
