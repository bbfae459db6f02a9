/*
 * Runs the kernel's components on null devices and checks how they start, fail and stop, and then
 * tests the focus hook and the window icon on their own. Most tests parse a command line, add
 * components to a kernel and call init(), while some drive a single component through initImpl()
 * and shutdownImpl(). Devices, settings, mode flags and the focus hook are shared by the process,
 * so the fixtures put them back after each test. Values set in the registry by hand have to come
 * after parse() and before the component starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/audio.h"
#include "apps/pebblewick/kernel/debuggingcomponent.h"
#include "apps/pebblewick/kernel/devicekerneldisplay.h"
#include "apps/pebblewick/kernel/graphics.h"
#include "apps/pebblewick/kernel/input.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/kernelrunner.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/kernel/windowicon.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/audioupdatethread.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/pacemaker.h"
#include "quarn/graphics/display.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"

namespace {

namespace kernel = quarn::pebblewick::kernel;
using quarn::pebblewick::Kernel;
using quarn::pebblewick::kernel::Settings;

// The game's settings on null devices, in a scratch working directory.
class ComponentTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        kernel::resetDisplayRequirementCheck();
        // Code that asks for the current kernel gets the one of this test; TearDown clears the
        // pointer before the kernel is destroyed.
        Kernel::setInstance(&m_kernel);
    }
    void TearDown() override
    {
        // The components stop first, while their settings and devices still exist; the devices are
        // destroyed after that.
        m_kernel.destroy();
        Kernel::setInstance(nullptr);
        Settings::instance().release();
        kernel::isBaking = kernel::isTesting = kernel::isNonInteractive = kernel::isRetail = false;
        // The retail test turns stack traces off for the whole process, so they are turned on
        // again here.
        quarn::core::debug::StackTrace::enabled = true;
        quarn::input::InputManager::destroyInputManager();
        quarn::graphics::Display::destroyDisplay();
        quarn::audio::AudioDevice::destroyAudioDevice();
        UserFilesTest::TearDown();
    }

    // Parses the given arguments behind a program name and three null device choices. A test can
    // still pick another device, because its own argument comes later on the line and overrides
    // the earlier one.
    void parse(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), {"pebblewick", "--display=null", "--audio=null", "--input=null"});
        Settings::instance().parse(static_cast<int>(arguments.size()), arguments.data());
    }

    // Creates a component and hands it to the kernel. The returned pointer is for inspection; a
    // test that calls safeShutdown() has to delete the component itself, since the kernel then
    // drops it without deleting.
    template <class C> C* add()
    {
        C* component = new C();
        m_kernel.addComponent(component);
        return component;
    }

    quarn::pebblewick::settings::SettingsRegistry& registry() { return Settings::registryMutable(); }

    Kernel m_kernel;
};

TEST_F(ComponentTest, TheGameKernelRunsOnNullDevices)
{
    // The least the assets component needs of an installation.
    quarn::test::writeFile(work / "assets/scripts/preloader.lua", "function preload(provider) end\n");
    std::filesystem::create_directories(work / "assets/levels/episode1");
    parse({});
    add<kernel::DebuggingComponent>();
    add<kernel::Audio>();
    add<kernel::Graphics>();
    add<kernel::Input>();
    add<kernel::AssetsComponent>();
    ASSERT_TRUE(m_kernel.init());
    // The kernel's display is the adapter over the device display, and shutdown() sets it back to
    // null.
    EXPECT_EQ(m_kernel.getDisplay(), &kernel::DeviceKernelDisplay::instance());
    EXPECT_TRUE(m_kernel.getDisplay()->isOpen());
    EXPECT_NE(dynamic_cast<quarn::audio::NullAudioDevice*>(&quarn::audio::AudioDevice::instance()), nullptr);
    // The input manager is updated by the pacemaker, so it has to be registered there after
    // init().
    EXPECT_TRUE(quarn::logic::Pacemaker::instance().contains(&quarn::input::InputManager::instance()));
    // One frame with all the components in place; nothing in it may need a real device.
    m_kernel.tick(0.0, 0.0);
    m_kernel.shutdown();
    EXPECT_FALSE(quarn::graphics::Display::isDisplayOpen());
    EXPECT_FALSE(quarn::input::InputManager::exists());
    EXPECT_FALSE(quarn::audio::AudioDevice::hasInstance());
    EXPECT_EQ(m_kernel.getDisplay(), nullptr);
}

TEST_F(ComponentTest, RetailModeMakesExceptionsWithoutStackTraces)
{
    parse({});
    kernel::isRetail = true;
    // Setting the flag alone changes nothing: the trace is still recorded until the debugging
    // component has been initialised.
    EXPECT_GT(quarn::core::Exception("Disk full").getStackTrace()->getFrameCount(), 0) << "captured until then";
    add<kernel::DebuggingComponent>();
    ASSERT_TRUE(m_kernel.init());
    EXPECT_EQ(quarn::core::Exception("Disk full").getStackTrace()->getFrameCount(), 0);
}

// Runs each mode through a full start and stop of Graphics on the null display.
TEST_F(ComponentTest, TheModeIsFixedUpWhereItCannotBeHad)
{
    struct Case
    {
        const char* width;
        const char* height;
        std::uint32_t openWidth;
        std::uint32_t openHeight;
    };
    // 0 by 300 becomes 640 by 300, so a valid height survives. 1920 by 0 falls back on both sides
    // to 640 by 480. 800 by 600 can be opened and stays as it is.
    const Case cases[] = {{"--width=0", "--height=300", 640, 300},
                          {"--width=1920", "--height=0", 640, 480},
                          {"--width=800", "--height=600", 800, 600}};
    for (const Case& test : cases) {
        parse({test.width, test.height});
        quarn::test::LogCapture log;
        kernel::Graphics graphics;
        ASSERT_TRUE(graphics.initImpl(m_kernel));
        const quarn::graphics::DisplayMode& mode = quarn::graphics::Display::instance().getCurrentMode();
        EXPECT_EQ(mode.width, test.openWidth) << test.width << test.height;
        EXPECT_EQ(mode.height, test.openHeight) << test.width << test.height;
        // The message belongs to the cases that were changed, and 800 is the width of the one that
        // wasn't.
        EXPECT_EQ(log.contains("Overriding display mode"), test.openWidth != 800) << test.width;
        graphics.shutdownImpl(m_kernel);
        // Drops the parsed settings, so that the next case doesn't inherit the width and height of
        // this one.
        Settings::instance().release();
    }
}

TEST_F(ComponentTest, FullScreenWithoutAnyModeFails)
{
    parse({"--fullscreen"});
    kernel::Graphics graphics;
    // Caught by hand rather than with EXPECT_THROW, because the message is checked as well. FAIL()
    // leaves the test if nothing is thrown.
    try {
        graphics.initImpl(m_kernel);
        FAIL() << "opened";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "Can't find a valid video mode!");
    }
}

TEST_F(ComponentTest, NonInteractiveRunsNeitherSleepNorUseFullScreen)
{
    // Baking makes the run non-interactive. That overrides the request for full screen and keeps
    // the focus hook out of the kernel.
    parse({"--bake", "--fullscreen", "--vsync=1"});
    quarn::test::LogCapture log;
    kernel::Graphics graphics;
    ASSERT_TRUE(graphics.initImpl(m_kernel));
    EXPECT_FALSE(quarn::graphics::Display::instance().getCurrentMode().fullscreen);
    EXPECT_TRUE(log.contains("Sleeping without focus is disabled"));
    EXPECT_TRUE(m_kernel.getHooks().empty());
    graphics.shutdownImpl(m_kernel);

    Settings::instance().release();
    // These flags are globals, so they are cleared by hand to make the second half an interactive
    // run.
    kernel::isBaking = kernel::isNonInteractive = false;
    parse({});
    ASSERT_TRUE(graphics.initImpl(m_kernel));
    // Now the hook is installed, as the one shared instance, and shutdownImpl() removes it again.
    // The same Graphics object is used for both runs, so it must be able to start again after a
    // stop.
    EXPECT_EQ(m_kernel.getHooks(), (std::vector<kernel::KernelHook*>{&kernel::SleepOnFocusLostHook::instance()}));
    graphics.shutdownImpl(m_kernel);
    EXPECT_TRUE(m_kernel.getHooks().empty());
}

TEST_F(ComponentTest, AnAudioDeviceThatFailsIsReplacedByTheNullDevice)
{
    // Names an existing class that is a display and not an audio device, so creating the device
    // fails. The argument overrides the "--audio=null" that parse() puts first.
    parse({"--audio=quarn::graphics::NullDisplay"});
    quarn::test::LogCapture log;
    kernel::Audio* audio = add<kernel::Audio>();
    ASSERT_TRUE(m_kernel.init());
    // The line is the fixed text alone.
    EXPECT_TRUE(log.contains("Error creating audio device, using Null audio!\n")) << log.text();
    EXPECT_NE(dynamic_cast<quarn::audio::NullAudioDevice*>(&quarn::audio::AudioDevice::instance()), nullptr);
    // The replacement runs without the update thread.
    EXPECT_FALSE(audio->isParallel());
}

TEST_F(ComponentTest, TheAudioThreadEndsWithTheComponentEvenWithoutShutdown)
{
    parse({});
    // Turns on the separate update thread, which the component starts during init().
    registry().setValue("audio.parallel", "true");
    kernel::Audio* audio = add<kernel::Audio>();
    ASSERT_TRUE(m_kernel.init());
    EXPECT_TRUE(quarn::audio::AudioUpdateThread::isRunning());
    // What an exception in the frame loop leads to: the components are
    // dropped without being stopped or deleted.
    m_kernel.safeShutdown();
    EXPECT_FALSE(quarn::audio::AudioUpdateThread::isRunning());
    // safeShutdown() has let go of the component, so deleting it here doesn't leave the kernel
    // with a dangling pointer.
    delete audio;

    // A component deleted without being stopped stops the thread too.
    parse({});
    registry().setValue("audio.parallel", "true");
    {
        // This one is not added to the kernel. Its destructor at the end of the block is the only
        // thing that can stop the thread.
        kernel::Audio parallel;
        ASSERT_TRUE(parallel.initImpl(m_kernel));
        EXPECT_TRUE(quarn::audio::AudioUpdateThread::isRunning());
    }
    EXPECT_FALSE(quarn::audio::AudioUpdateThread::isRunning());
}

// A device that remembers being closed.
class ClosingAudioDevice : public quarn::audio::NullAudioDevice
{
public:
    // The counter lives in the test and is held by reference, so it can be read even after the
    // device has been destroyed.
    explicit ClosingAudioDevice(int& closes) : m_closes(closes) {}
    void close() override { ++m_closes; }

private:
    int& m_closes;
};

TEST_F(ComponentTest, SafeShutdownClosesTheAudioDevice)
{
    parse({});
    int closes = 0;
    quarn::audio::AudioDevice::setInstance(new ClosingAudioDevice(closes));
    // No component was added, so the close must come from the kernel itself. The count is read
    // before the device is destroyed.
    m_kernel.safeShutdown();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(m_kernel.getState(), Kernel::KERNEL_UNINITIALIZED);

    // Without a device there is nothing to close, and none is made.
    quarn::audio::AudioDevice::destroyAudioDevice();
    m_kernel.safeShutdown();
    EXPECT_FALSE(quarn::audio::AudioDevice::hasInstance());
}

TEST_F(ComponentTest, AltF4ClosesTheKernel)
{
    parse({"--input=quarn::input::GenericInputManager"});
    auto* manager = new quarn::input::GenericInputManager();
    // Installed before init(), so that the Input component binds its keys on this manager, whose
    // keyboard the test can press.
    quarn::input::InputManager::setInstance(manager);
    auto* keyboard = static_cast<quarn::input::GenericKeyboard*>(manager->addNewDevice(quarn::input::Keyboard::IDENTIFIER));
    add<kernel::Input>();
    ASSERT_TRUE(m_kernel.init());
    // Input adds a single binding, the one that closes the game.
    ASSERT_EQ(manager->bindings().size(), 1u);
    // No main loop runs here, so the state is set by hand. A later KERNEL_CLOSED can then only
    // come from the key binding.
    m_kernel.setState(Kernel::KERNEL_RUN);

    const int ALT = 308;
    struct Step
    {
        std::vector<int> down;
        bool closes;
    };
    // F4 alone, Alt with another key and Alt alone must not close; both together must. The closing
    // case stands last, because the kernel stays closed after it.
    const Step steps[] = {{{kernel::CloseInputController::KEY_F4}, false}, {{ALT, 65}, false}, {{ALT}, false},
                          {{ALT, kernel::CloseInputController::KEY_F4}, true}};
    double time = 0.0;
    for (const Step& step : steps) {
        for (int code : step.down)
            keyboard->keyDown(code);
        // Key events take effect in update(), so the state is checked after it. The time moves on
        // by 0.1 with each call to match the step passed along.
        manager->update(time += 0.1, 0.1);
        EXPECT_EQ(m_kernel.getState() == Kernel::KERNEL_CLOSED, step.closes) << step.down.size();
        // Releases the keys and updates once more, so that the next step starts with no key held.
        // An Alt left down would turn a later F4 into the closing combination.
        for (int code : step.down)
            keyboard->keyUp(code);
        manager->update(time += 0.1, 0.1);
    }
}

// A level that the player or the hook may pause.
class PausableLevel : public quarn::pebblewick::settings::ControlledStage,
                      public quarn::pebblewick::settings::StageControl
{
public:
    bool isPaused() const override { return paused; }
    void pause() override { paused = true; }
    void resume() override { paused = false; }
    void callRendererFunction(const std::string&, const std::string&, bool,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
    }
    // The level is its own stage control, so whoever asks the control for the active level or the
    // current stage gets this object.
    ControlledStage* getActiveLevel() override { return this; }
    ControlledStage* getCurrentStage() override { return this; }

    bool paused = false;
};

// Tests the shared focus hook without a window or real waiting. Its activity check reads a flag,
// and its sleeper records the milliseconds instead of sleeping.
class SleepHookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hook.setActivityCheck([this] { return active; });
        hook.setSleeper([this](int milliseconds) { slept.push_back(milliseconds); });
        quarn::pebblewick::settings::StageControl::setInstance(&level);
    }
    void TearDown() override
    {
        // The hook outlives the fixture, while the level and the two lambdas belong to it. They
        // are taken out here so that the hook holds no pointer to a destroyed object.
        quarn::pebblewick::settings::StageControl::setInstance(nullptr);
        hook.setActivityCheck(nullptr);
        hook.setSleeper(nullptr);
        hook.setEnabled(true);
        // Leaves the shared hook as it found it.
        active = true;
        hook.endFrame(0, 0);
    }

    kernel::SleepOnFocusLostHook& hook = kernel::SleepOnFocusLostHook::instance();
    PausableLevel level;
    bool active = true;
    std::vector<int> slept;
};

TEST_F(SleepHookTest, ResumesOnlyWhatItPaused)
{
    active = false;
    hook.endFrame(0, 0);
    // A second frame without focus sleeps again but has nothing left to pause, since the level is
    // already paused. Hence two sleeps of 100 ms.
    hook.endFrame(0, 0);
    EXPECT_TRUE(level.paused);
    EXPECT_EQ(slept, (std::vector<int>{100, 100}));
    active = true;
    hook.endFrame(0, 0);
    // The hook remembers that the pause was its own and lifts it on the first active frame.
    EXPECT_FALSE(level.paused);

    // Paused by the player before the focus went: stays paused.
    level.paused = true;
    active = false;
    // The level is already paused when the focus goes, so the hook doesn't count this pause as its
    // own and must not lift it afterwards.
    hook.endFrame(0, 0);
    active = true;
    hook.endFrame(0, 0);
    EXPECT_TRUE(level.paused);
    // Two sleeps from the first part and one from this part; the frames with focus add none.
    EXPECT_EQ(slept.size(), 3u);
}

TEST_F(SleepHookTest, SwitchedOffItNeitherSleepsNorPauses)
{
    // Disabled before the frame runs, so neither the activity flag nor the level's state makes a
    // difference.
    hook.setEnabled(false);
    active = false;
    hook.endFrame(0, 0);
    EXPECT_FALSE(level.paused);
    EXPECT_TRUE(slept.empty());
}

TEST(WindowIconTest, AnOpaquePebbleOnAClearSquare)
{
    // A size of 16 gives a square image, so (0, 0) is a corner and (8, 8) lies at the centre.
    // Component 3 of a pixel is its alpha.
    const quarn::graphics::ImageRefPtr icon = kernel::makeWindowIcon(16);
    ASSERT_EQ(icon->getWidth(), 16u);
    ASSERT_EQ(icon->getHeight(), 16u);
    EXPECT_EQ(icon->getPixel(0, 0)[3], 0u) << "corner clear";
    EXPECT_EQ(icon->getPixel(8, 8)[3], 0xffu) << "centre opaque";
}

} // namespace
