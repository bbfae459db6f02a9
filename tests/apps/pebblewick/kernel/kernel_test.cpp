#include "apps/pebblewick/kernel/kernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/component.h"
#include "apps/pebblewick/kernel/errormessage.h"
#include "apps/pebblewick/kernel/kerneldisplay.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/kernel/kernelrunner.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/system/posix/posixplatform.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"

namespace {

using quarn::pebblewick::Kernel;
using quarn::pebblewick::kernel::Component;
using quarn::pebblewick::kernel::DefaultKernelHook;
using quarn::pebblewick::kernel::KernelDisplay;
using Events = std::vector<std::string>;

// Logs its start and stop under its name, and ends its start in the way the test chose. If a
// counter is passed, the destructor increments it, which lets a test prove that the kernel deleted
// each component exactly once.
class RecordingComponent : public Component
{
public:
    // START_FAILS returns false and START_THROWS raises an exception. START_LEAVES_STATE reports
    // success but moves the kernel to KERNEL_CLOSED during its own start, so the component counts
    // as started while the kernel's start must still be given up.
    enum Start { START_OK, START_FAILS, START_THROWS, START_LEAVES_STATE };

    RecordingComponent(std::string name, Events& events, Start start = START_OK, int* deleted = nullptr)
        : m_name(std::move(name)), m_events(events), m_start(start), m_deleted(deleted)
    {
    }
    ~RecordingComponent() override
    {
        if (m_deleted)
            ++*m_deleted;
    }

    bool initImpl(Kernel& kernel) override
    {
        // Logged before any failure, so a component whose start fails still shows up in the events
        // with its "init" entry.
        m_events.push_back("init " + m_name);
        if (m_start == START_THROWS)
            throw quarn::core::Exception("no device");
        if (m_start == START_LEAVES_STATE)
            kernel.setState(Kernel::KERNEL_CLOSED);
        return m_start != START_FAILS;
    }
    void shutdownImpl(Kernel&) override { m_events.push_back("shutdown " + m_name); }

private:
    std::string m_name;
    // Borrowed, like the counter below: both must outlive the component, whose destructor still
    // writes to the counter.
    Events& m_events;
    Start m_start;
    int* m_deleted;
};

// Open for a given number of frame updates.
class FakeDisplay : public KernelDisplay
{
public:
    FakeDisplay(Events& events, int frames) : m_events(events), m_frames(frames) {}
    bool isOpen() const override { return m_frames > 0; }
    void update() override
    {
        // One update stands for one presented frame. With 3 frames, isOpen() turns false after the
        // third update.
        m_events.push_back("present");
        --m_frames;
    }
    // Logs nothing, so tests see a forced close through isOpen() and not in the events.
    void close() override { m_frames = 0; }

private:
    Events& m_events;
    int m_frames;
};

// Logs each callback with the hook's name, which shows how calls to several hooks interleave. The
// arguments of update() are kept as well, since the event strings carry no numbers.
class RecordingHook : public quarn::pebblewick::kernel::KernelHook
{
public:
    RecordingHook(std::string name, Events& events) : m_name(std::move(name)), m_events(events) {}
    void onClose() override { m_events.push_back("close " + m_name); }
    void preUpdate(double, double) override { m_events.push_back("pre " + m_name); }
    void update(double time, double step) override
    {
        m_events.push_back("update " + m_name);
        times.push_back(time);
        steps.push_back(step);
    }
    void render(double, double) override { m_events.push_back("render " + m_name); }
    void endFrame(double, double) override { m_events.push_back("end " + m_name); }

    // Entry i of both lists belongs to the i-th call of update().
    std::vector<double> times;
    std::vector<double> steps;

private:
    std::string m_name;
    Events& m_events;
};

// Shows at which point of a frame the kernel advances the pacemaker. The pacemaker is shared by
// the whole process, so the probe registers itself when built and must unregister when destroyed;
// otherwise the pacemaker would keep a pointer to a dead local object in later tests.
class PacemakerProbe : public quarn::core::Updateable
{
public:
    explicit PacemakerProbe(Events& events) : m_events(events)
    {
        quarn::logic::Pacemaker::instance().addUpdateable(this);
    }
    ~PacemakerProbe() override { quarn::logic::Pacemaker::instance().removeUpdateable(this); }
    void update(double, double) override { m_events.push_back("pacemaker"); }

private:
    Events& m_events;
};

class KernelTest : public testing::Test
{
protected:
    // No crash box waits for an answer in a test.
    void SetUp() override { quarn::pebblewick::kernel::isNonInteractive = true; }
    // Both values are global and would leak into the next test. The kernels are locals of the test
    // bodies and already gone here, so a current instance set by a test would be left dangling
    // without the reset.
    void TearDown() override
    {
        quarn::pebblewick::kernel::isNonInteractive = false;
        Kernel::setInstance(nullptr);
    }

    // As a member of the fixture it outlives the locals of the test body, so parts destroyed at
    // the end of a test can still write to it.
    Events events;
};

TEST_F(KernelTest, StartsComponentsInOrderAndStopsThemInReverse)
{
    int deleted = 0;
    {
        // The inner block makes the kernel's destructor run before the last checks. A count of 3
        // then shows that destroy() and the destructor together deleted no component twice.
        Kernel kernel;
        for (const char* name : {"a", "b", "c"})
            kernel.addComponent(new RecordingComponent(name, events, RecordingComponent::START_OK, &deleted));
        ASSERT_TRUE(kernel.init());
        EXPECT_EQ(kernel.getState(), Kernel::KERNEL_INITIALIZED);
        for (const auto& component : kernel.getComponents())
            EXPECT_EQ(component->getState(), Component::COMPONENT_STARTED);
        kernel.destroy();
        EXPECT_EQ(kernel.getState(), Kernel::KERNEL_UNINITIALIZED);
        EXPECT_TRUE(kernel.getComponents().empty());
    }
    EXPECT_EQ(events, (Events{"init a", "init b", "init c", "shutdown c", "shutdown b", "shutdown a"}));
    EXPECT_EQ(deleted, 3);
}

TEST_F(KernelTest, AFailingStartStopsTheStartedComponentsInReverse)
{
    for (auto failure : {RecordingComponent::START_FAILS, RecordingComponent::START_THROWS,
                         RecordingComponent::START_LEAVES_STATE}) {
        events.clear();
        // Declared before the kernel, and so destroyed after it: the components may count their
        // deletion until the kernel is gone.
        int deleted = 0;
        Kernel kernel;
        for (const char* name : {"1", "2", "3", "4", "5"})
            kernel.addComponent(new RecordingComponent(
                name, events, std::string(name) == "3" ? failure : RecordingComponent::START_OK, &deleted));
        EXPECT_FALSE(kernel.init()) << failure;
        // The third component is missing from the stops in all three cases. For the two real
        // failures it never started; in the third case it did start, but init() leaves stopping it
        // to destroy().
        EXPECT_EQ(events, (Events{"init 1", "init 2", "init 3", "shutdown 2", "shutdown 1"})) << failure;
        const auto& components = kernel.getComponents();
        EXPECT_EQ(components[0]->getState(), Component::COMPONENT_STOPPED);
        EXPECT_EQ(components[1]->getState(), Component::COMPONENT_STOPPED);
        EXPECT_EQ(components[2]->getState(), failure == RecordingComponent::START_LEAVES_STATE
                                                 ? Component::COMPONENT_STARTED
                                                 : Component::COMPONENT_FAILED);
        // The start ends at the third component, so the fourth is never touched and keeps its
        // first state.
        EXPECT_EQ(components[3]->getState(), Component::COMPONENT_CREATED);
        EXPECT_EQ(kernel.getState(), failure == RecordingComponent::START_LEAVES_STATE
                                         ? Kernel::KERNEL_CLOSED
                                         : Kernel::KERNEL_INITIALIZECOMPONENTS);
        events.clear();
        kernel.destroy();
        // Only a started third component is stopped; none is stopped twice.
        EXPECT_EQ(events, failure == RecordingComponent::START_LEAVES_STATE ? Events{"shutdown 3"} : Events{});
        // All five are deleted, including the failed one and the two that were never started.
        EXPECT_EQ(deleted, 5);
    }
}

TEST_F(KernelTest, FramesCallTheHooksInFrameOrderWithTheCappedStep)
{
    Kernel kernel;
    RecordingHook first("A", events);
    RecordingHook second("B", events);
    kernel.addHook(&first);
    kernel.addHook(&second);
    FakeDisplay display(events, 3);
    kernel.setDisplay(&display);
    // The second frame took 0.5 s.
    std::vector<double> clock{10.0, 10.02, 10.52, 10.53};
    std::size_t reads = 0;
    // Each read takes the next value, and the last one repeats once the list is used up, so extra
    // reads cannot run past its end. Reads at 10.0, 10.02 and 10.52 give steps of 0, 0.02 and 0.5,
    // the last of which is capped.
    kernel.setClock([&] { return clock[std::min(reads++, clock.size() - 1)]; });
    PacemakerProbe pacemaker(events);
    ASSERT_TRUE(kernel.init());
    kernel.run();

    Events frame{"pre A", "pre B", "update A", "update B", "pacemaker", "render A", "render B", "present", "end A",
                 "end B"};
    Events expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), frame.begin(), frame.end());
    // The hooks are told about the close once, after the last frame has ended, because the display
    // no longer reports itself open.
    expected.insert(expected.end(), {"close A", "close B"});
    EXPECT_EQ(events, expected);
    // An assertion that stops the test, since the lines below index into the lists.
    ASSERT_EQ(first.steps.size(), 3u);
    EXPECT_DOUBLE_EQ(first.steps[0], 0.0);
    EXPECT_NEAR(first.steps[1], 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(first.steps[2], Kernel::MAXIMUM_STEP);
    EXPECT_DOUBLE_EQ(first.times[0], 0.0);
    // The time passed to a frame does not yet include that frame's own step: the third one gets 0
    // + 0.02, the steps of the two before it.
    EXPECT_NEAR(first.times[2], 0.02, 1e-9);
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_CLOSED);
}

TEST_F(KernelTest, ClosingDuringUpdateFinishesTheFrameWithoutRenderingAndEndsTheLoop)
{
    Kernel kernel;
    struct Closer : DefaultKernelHook
    {
        Kernel* kernel = nullptr;
        void update(double, double) override { kernel->closeApp(); }
    } closer;
    // The closer is added before the recorder, so the recorder's events show what still happens
    // after closeApp() within the same frame.
    closer.kernel = &kernel;
    RecordingHook recorder("A", events);
    kernel.addHook(&closer);
    kernel.addHook(&recorder);
    FakeDisplay display(events, 5);
    kernel.setDisplay(&display);
    PacemakerProbe pacemaker(events);
    ASSERT_TRUE(kernel.init());
    kernel.run();
    // closeApp() notifies the hooks at once, in the middle of the update pass, so "close A" comes
    // before "update A". Updates, pacemaker and end of frame still run; rendering and presenting
    // are skipped. "close A" appears once, so leaving the loop does not announce the close again.
    EXPECT_EQ(events, (Events{"pre A", "close A", "update A", "pacemaker", "end A"}));
    // Four more frames would have been possible, and even the first was not presented: the loop
    // ended because of the kernel state, not the display.
    EXPECT_TRUE(display.isOpen());
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_CLOSED);
}

TEST_F(KernelTest, WithoutADisplayTheLoopEndsAtOnceAndClosesTheKernel)
{
    Kernel kernel;
    RecordingHook recorder("A", events);
    kernel.addHook(&recorder);
    ASSERT_TRUE(kernel.init());
    kernel.run();
    EXPECT_EQ(events, (Events{"close A"}));
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_CLOSED);
}

TEST_F(KernelTest, RunBeforeInitThrowsAndCloseAppActsOnlyWhenInitializedOrRunning)
{
    Kernel kernel;
    RecordingHook recorder("A", events);
    kernel.addHook(&recorder);
    EXPECT_THROW(kernel.run(), quarn::core::Exception);
    for (Kernel::KernelState state :
         {Kernel::KERNEL_UNINITIALIZED, Kernel::KERNEL_INITIALIZECOMPONENTS, Kernel::KERNEL_CLOSED}) {
        // The state is set directly to reach each case without going through init() and run().
        kernel.setState(state);
        kernel.closeApp();
        EXPECT_EQ(kernel.getState(), state);
    }
    // Covers the rejected run() as well: neither it nor the ignored closeApp() calls reached a
    // hook.
    EXPECT_TRUE(events.empty());
    kernel.setState(Kernel::KERNEL_INITIALIZED);
    kernel.closeApp();
    EXPECT_EQ(events, (Events{"close A"}));
}

TEST_F(KernelTest, RemoveHookTakesTheFirstOccurrenceOnly)
{
    Kernel kernel;
    RecordingHook a("A", events);
    RecordingHook b("B", events);
    kernel.addHook(&a);
    kernel.addHook(&b);
    // The same hook may be registered twice. From A, B, A the first removal leaves B, A, and
    // removing a null pointer changes nothing.
    kernel.addHook(&a);
    kernel.removeHook(&a);
    kernel.removeHook(nullptr);
    EXPECT_EQ(kernel.getHooks(), (std::vector<quarn::pebblewick::kernel::KernelHook*>{&b, &a}));
}

TEST_F(KernelTest, StateNames)
{
    EXPECT_EQ(Kernel::stateName(Kernel::KERNEL_RUN), "KERNEL_RUN");
    EXPECT_EQ(Kernel::stateName(Kernel::KERNEL_CLOSED), "KERNEL_CLOSED");
    // Takes any integer: values outside the known states give a fixed name and no out-of-range
    // access.
    EXPECT_EQ(Kernel::stateName(7), "UNKNOWN");
    EXPECT_EQ(Kernel::stateName(-1), "UNKNOWN");
}

TEST_F(KernelTest, AnExceptionLeavingTheLoopShutsTheKernelDownSafely)
{
    Kernel kernel;
    Kernel::setInstance(&kernel);
    auto* component = new RecordingComponent("a", events);
    kernel.addComponent(component);
    struct Thrower : DefaultKernelHook
    {
        void update(double, double) override { throw quarn::core::Exception("broken frame"); }
    } thrower;
    kernel.addHook(&thrower);
    FakeDisplay display(events, 5);
    kernel.setDisplay(&display);
    // Registered so that the test can see the error path empty the provider list. The manager is
    // shared by the process, and this provider is a local that dies with the test.
    quarn::assets::providers::DefaultResourceProvider resources;
    quarn::assets::ResourceManager::instance().registerProvider(&resources);
    ASSERT_TRUE(kernel.init());
    EXPECT_EQ(quarn::pebblewick::kernel::runKernel(kernel), 1);
    EXPECT_TRUE(quarn::assets::ResourceManager::instance().getProviders().empty());
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_UNINITIALIZED);
    // The hook throws in the first update, before any frame is presented, so the display was shut
    // by close() and not by running out of frames.
    EXPECT_FALSE(display.isOpen());
    EXPECT_TRUE(kernel.getComponents().empty());
    // Dropped, neither stopped nor deleted.
    EXPECT_EQ(events, (Events{"init a"}));
    // On the error path the kernel lets go of its components without deleting them, so here the
    // test has to free its own. After an ordinary destroy() this would be a double delete.
    delete component;
}

// The settings as main parses them, for runs that end in an error.
class KernelSettingsTest : public quarn::test::UserFilesTest
{
protected:
    // The base fixture is set up first and torn down last, so the settings are parsed and released
    // while its environment is in place. The alias `Settings` can be used here although it is
    // declared at the end of the class, because member bodies are compiled with the whole class
    // known.
    void SetUp() override
    {
        UserFilesTest::SetUp();
        const char* arguments[] = {"pebblewick"};
        Settings::instance().parse(1, arguments);
        // No crash box waits for an answer in a test.
        quarn::pebblewick::kernel::isNonInteractive = true;
    }
    void TearDown() override
    {
        Settings::instance().release();
        quarn::pebblewick::kernel::isNonInteractive = false;
        Kernel::setInstance(nullptr);
        UserFilesTest::TearDown();
    }

    using Settings = quarn::pebblewick::kernel::Settings;
};

TEST_F(KernelSettingsTest, AnErrorDuringALevelUnwindsTheLevelsSettingsLayer)
{
    auto& registry = Settings::registryMutable();
    // Two layers of the same name are stacked, one with a value and one empty. The error path must
    // drop both, which the count of 2 in the log confirms further down.
    registry.pushLayer("level").setValue("game.retrolevel", "next");
    registry.pushLayer("level");
    Kernel kernel;
    Kernel::setInstance(&kernel);
    struct Thrower : DefaultKernelHook
    {
        void update(double, double) override { throw quarn::core::Exception("broken level"); }
    } thrower;
    kernel.addHook(&thrower);
    Events events;
    FakeDisplay display(events, 5);
    kernel.setDisplay(&display);
    ASSERT_TRUE(kernel.init());

    // Capturing starts right before the run, so the counts below cover the error handling and not
    // the setup.
    quarn::test::LogCapture log;
    EXPECT_EQ(quarn::pebblewick::kernel::runKernel(kernel), 1);
    EXPECT_TRUE(log.contains("broken level"));
    EXPECT_TRUE(log.contains("Safe kernel shutdown due to error"));
    EXPECT_EQ(log.count("Dropping settings layer 'level'"), 2u);
    // The shutdown itself must go through: it may neither fail halfway nor try to pop a layer that
    // is already gone.
    EXPECT_FALSE(log.contains("Safe kernel shutdown failed")) << log.text();
    EXPECT_FALSE(log.contains("Cannot pop")) << log.text();
    EXPECT_EQ(registry.getLayerCount(), 0u) << "the settings were released";
    // What main does next finds nothing left to release.
    EXPECT_NO_THROW(Settings::instance().release());
}

TEST_F(KernelTest, AComponentAskedToExitClosesTheCurrentKernel)
{
    Kernel kernel;
    auto* component = new RecordingComponent("a", events);
    kernel.addComponent(component);
    ASSERT_TRUE(kernel.init());
    // requestExit() gets no kernel as an argument and acts on the current instance, so this has to
    // be set first.
    Kernel::setInstance(&kernel);
    component->requestExit(3);
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_CLOSED);
    kernel.destroy();
}

TEST(ErrorMessageTest, NothingIsShownWhenNoOneCanAnswer)
{
    // No fixture is used here, so the test sets the global flag and resets it itself.
    quarn::pebblewick::kernel::isNonInteractive = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(quarn::pebblewick::kernel::showErrorMessage("broken"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    quarn::pebblewick::kernel::isNonInteractive = false;
}

TEST(ErrorMessageTest, SupportTextInBothLanguages)
{
    std::string english = quarn::pebblewick::kernel::supportMessage("broken", false);
    // Searching backwards from position 0 can match at the very start only, so this checks a
    // prefix. The text between this prefix and the part searched for next is not compared.
    EXPECT_EQ(english.rfind("broken\n\nPlease look for the file logfile.txt and send it to ", 0), 0u);
    EXPECT_NE(english.find("!\n\nPress OK to open the Pebblewick support webpage in your default browser."),
              std::string::npos);
    std::string german = quarn::pebblewick::kernel::supportMessage("kaputt", true);
    EXPECT_EQ(german.rfind("kaputt\n\nBitte schau nach der logfile.txt und schick sie an ", 0), 0u);
    EXPECT_NE(german.find("Druecke OK um die Pebblewick Support-Website in deinem Standard-Browser zu oeffnen."),
              std::string::npos);
}

} // namespace

TEST(ErrorMessageTest, ASecondStartTellsThePlayerInAWindowThatTheGameRunsInTheGamesLanguage)
{
    // Records what would be shown in a window, joining title and text with "|" so that one string
    // comparison covers both.
    struct WindowPlatform : quarn::posix::PosixPlatform
    {
        void tellOnDisplayImpl(const std::string& title, const std::string& text) override
        {
            told.push_back(title + "|" + text);
        }
        std::vector<std::string> told;
    };
    const struct
    {
        const char* language;
        const char* shown;
    } cases[] = {{"en", "Pebblewick is already running."},
                 {"", "Pebblewick is already running."},
                 {"de", "Pebblewick laeuft bereits."},
                 {"DE", "Pebblewick laeuft bereits."}};
    for (const auto& c : cases) {
        // A new platform for each case, so `told` must hold exactly the one message of that case.
        WindowPlatform platform;
        testing::internal::CaptureStderr();
        EXPECT_EQ(quarn::pebblewick::kernel::reportAlreadyRunning(platform, c.language), 1);
        const std::string printed = testing::internal::GetCapturedStderr();
        // The log keeps the English words whatever the player reads.
        EXPECT_NE(printed.find("Pebblewick is already running."), std::string::npos) << c.language;
        // The player's wording is printed too, so a German start prints both versions. For the
        // English cases this repeats the check above.
        EXPECT_NE(printed.find(c.shown), std::string::npos) << c.language;
        EXPECT_EQ(platform.told,
                  std::vector<std::string>{std::string("There is something we have to tell you...|") + c.shown})
            << c.language;
    }
}
