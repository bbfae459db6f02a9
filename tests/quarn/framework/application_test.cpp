/*
 * The application runs here on null display and audio back ends, with its Lua scripts served from
 * memory, so start-up, options, main loop, console keys and levels can be checked without a window
 * or sound. The fixture registers the scripts and the test class first and afterwards tears down
 * the process-wide devices, so that no test inherits them. A derived fixture adds a keyboard whose
 * key presses are fed in frame by frame. The test application records what happens in each frame
 * for the tests to compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/core/logger.h"
#include "quarn/framework/application.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/input/genericdevices.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/derivedtype.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "tests/support/logcapture.h"

namespace quarn::framework {
namespace {

using quarn::core::Logger;
using quarn::core::RefPtr;
using quarn::test::LogCapture;

// The null back ends, a frame budget, and what the loop did each frame.
class TestApplication : public Application
{
public:
    TestApplication()
    {
        // The back ends are chosen by type name and must be set before init, which opens the
        // devices.
        setDisplayTypeName("quarn::graphics::NullDisplay");
        setAudioDeviceTypeName("quarn::audio::NullAudioDevice");
    }
    using Application::setDisplayTypeName;

    // The loop ends once the budget is used up; with the initial 0 it ends before its first frame.
    bool isFinished() override { return getFrameCount() >= frames; }
    void preRender(double time) override
    {
        times.push_back(time);
        // Records the text visible when the frame begins, or an empty string while the text object
        // does not exist. Times and rates grow together, so an index means the same frame in both.
        rates.push_back(getFrameRateText() ? getFrameRateText()->getText() : u"");
    }
    void render() override { ++renders; }
    void restart() override
    {
        ++restarts;
        // The base call does the real work, so counting does not change what a restart does.
        Application::restart();
    }

    int frames = 0;
    int renders = 0;
    int restarts = 0;
    std::vector<double> times;
    std::vector<std::u16string> rates;
};

// A number followed by " fps".
bool isRate(const std::u16string& text)
{
    // Accepts exponents as well, since a null renderer can be very fast: "60 fps" and "1.5e+06
    // fps" both pass, while " fps" alone is too short.
    const std::u16string suffix = u" fps";
    if (text.size() <= suffix.size() || text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = 0; i + suffix.size() < text.size(); ++i)
        if (std::u16string(u"0123456789.e+").find(text[i]) == std::u16string::npos)
            return false;
    return true;
}

// The strings are taken by value because init wants writable characters. The pointers are valid
// only during the call, so the application has to keep its own copies of what it needs later.
int initWith(Application& application, std::vector<std::string> arguments)
{
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    return application.init(int(pointers.size()), pointers.data());
}

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_assets = new quarn::assets::providers::VirtualAssetProvider;
        for (const auto& [name, text] : m_scripts)
            m_assets->addBuffer(name, text.data(), static_cast<std::uint32_t>(text.size()));
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_assets);
        // The logger is shared by the whole process and several tests change its verbosity, so
        // TearDown restores this value.
        m_verbosity = Logger::instance().getVerbosity();
        // Scripts see the object by its registered class.
        quarn::reflect::Reflector<TestApplication>("quarn::framework::test::TestApplication").base<Application>();
    }
    void TearDown() override
    {
        // The application is released first, while the devices it works with still exist. A test
        // that has already released it loses nothing by this.
        application = nullptr;
        quarn::graphics::Display::destroyDisplay();
        quarn::input::InputManager::destroyInputManager();
        quarn::audio::AudioDevice::destroyAudioDevice();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_assets.get());
        Logger::instance().setVerbosity(m_verbosity);
    }

    // Created together with the fixture, before SetUp runs, so it must not need the provider or
    // the type registration when it is constructed.
    RefPtr<TestApplication> application = new TestApplication;

private:
    const std::vector<std::pair<std::string, std::string>> m_scripts = {
        {"four.lua", "function init(a) return 4 end"},
        // The scenes and the console exist before the script runs.
        {"scene.lua", "function init(a)\n if a.console == nil or a.root == nil or a.hud == nil then return 9 end\n"
                      " return 0\nend"},
    };
    RefPtr<quarn::assets::providers::VirtualAssetProvider> m_assets;
    int m_verbosity = 0;
};

TEST_F(ApplicationTest, OneLetterOptions)
{
    struct Case
    {
        std::vector<std::string> options;
        int width;
        int height;
        bool fullscreen;
        const char* display;
        const char* audio;
    };
    const char* sdl = "quarn::sdl::SDLDisplay";
    const char* openal = "quarn::openal::OpenALAudioDevice";
    // The rows fix the edge cases: a second "f" switches full screen off again, "h" without digits
    // gives 0, and "h480px" is read up to the first letter as 480. An unknown display name such as
    // "dvulkan" keeps the earlier choice, and unknown or empty options change nothing.
    const Case cases[] = {
        {{}, 800, 600, false, sdl, openal},
        {{"w1024", "h768", "f", "dsdl", "ldebug"}, 1024, 768, true, sdl, openal},
        {{"f", "f"}, 800, 600, false, sdl, openal},
        {{"h", "wide"}, 0, 0, false, sdl, openal},
        {{"h480px"}, 800, 480, false, sdl, openal},
        {{"ddirectx9", "adirectx9"}, 800, 600, false, "quarn::directx::DirectX9Display",
         "quarn::directx::DirectX9AudioDevice"},
        {{"ddirectx9", "dvulkan", "aopenal"}, 800, 600, false, "quarn::directx::DirectX9Display", openal},
        {{"-x", "z", ""}, 800, 600, false, sdl, openal},
    };
    for (const Case& c : cases) {
        // A plain Application is used because the test class replaces the default device names in
        // its constructor. Each case gets a new one, as options add up on the object.
        RefPtr<Application> app = new Application;
        for (const std::string& option : c.options)
            app->processOption(option);
        const std::string label = c.options.empty() ? "(none)" : c.options.front();
        EXPECT_EQ(app->getWidth(), c.width) << label;
        EXPECT_EQ(app->getHeight(), c.height) << label;
        EXPECT_EQ(app->isFullscreen(), c.fullscreen) << label;
        EXPECT_EQ(app->getDisplayTypeName(), c.display) << label;
        EXPECT_EQ(app->getAudioDeviceTypeName(), c.audio) << label;
    }
}

TEST_F(ApplicationTest, LogOptionsSetTheVerbosityOrOpenAFile)
{
    Logger& logger = Logger::instance();
    struct Case
    {
        const char* option;
        int verbosity;
    };
    // The names run from trace at 5 down to quiet at 0. An "l" followed by something else is taken
    // as a file name, as the steps below show.
    for (Case c : {Case{"ltrace", 5}, {"ldebug", 4}, {"linfo", 3}, {"lwarning", 2}, {"lerror", 1}, {"lquiet", 0}}) {
        application->processOption(c.option);
        EXPECT_EQ(logger.getVerbosity(), c.verbosity) << c.option;
    }

    // A file that cannot be opened is reported; the log stays where it was.
    logger.setVerbosity(Logger::LOG_INFO);
    {
        LogCapture log;
        application->processOption("l/nonexistent-directory/app.log");
        EXPECT_TRUE(log.contains("Could not open log file '/nonexistent-directory/app.log'")) << log.text();
    }
    EXPECT_EQ(logger.getVerbosity(), Logger::LOG_INFO);

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quarn_application_test.log";
    // A file left by an earlier run could already hold the expected line and hide a failure.
    std::filesystem::remove(file);
    application->processOption("l" + file.string());
    EXPECT_EQ(logger.getVerbosity(), Logger::LOG_QUIET) << "the console no longer takes the log";
    QUARN_LOG(LOG_INFO) << "into the file" << std::endl;
    // Nothing has closed the log yet, so this also requires the line to be flushed to disk by now.
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("into the file"), std::string::npos) << text;
    std::filesystem::remove(file);
}

TEST_F(ApplicationTest, InitCollectsArgumentsOpensTheDevicesAndRunsTheScript)
{
    application->setInitScriptPath("scene.lua");
    // "-w320" reaches the option handling as "w320" and sets the width. "--x" and "level" change
    // nothing checked here but must still appear in the argument list.
    ASSERT_EQ(initWith(*application, {"game", "-w320", "-h200", "--x", "level"}), 0);
    EXPECT_EQ(application->getArguments(), (std::vector<std::string>{"game", "-w320", "-h200", "--x", "level"}));
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    EXPECT_TRUE(display.isOpen());
    EXPECT_EQ(display.getCurrentMode().width, 320u);
    EXPECT_EQ(display.getCurrentMode().height, 200u);
    EXPECT_EQ(display.getCurrentMode().stencilBits, 8);
    EXPECT_FALSE(display.getCurrentMode().fullscreen);
    // Compares addresses: the application must hold the shared audio device and not one of its
    // own.
    EXPECT_EQ(application->getAudioDevice(), &quarn::audio::AudioDevice::instance());
    EXPECT_NE(application->getRenderer(), nullptr);
    EXPECT_EQ(application->getRoot()->getName(), "Root");
    // The light is the only child of the root scene, and the camera checked below hangs under no
    // parent.
    ASSERT_EQ(application->getRoot()->getChildren().size(), 1u);
    EXPECT_EQ(application->getRoot()->getChildren()[0]->getName(), "Default Light");
    EXPECT_EQ(application->getCamera()->getParent(), nullptr);
    EXPECT_EQ(application->getConsole()->getParent(), application->getHud());
    // No frame has been drawn yet, so the text still shows its starting value.
    EXPECT_EQ(application->getFrameRateText()->getText(), u"0 fps");
}

TEST_F(ApplicationTest, InitFailuresAreShownAndReturned)
{
    {
        application->setInitScriptPath("four.lua");
        // The script's return value 4 becomes the result of init unchanged, and any value but 0
        // counts as failure.
        EXPECT_EQ(initWith(*application, {"game"}), 4);
        // With a budget of three frames the loop would draw if it were entered, so the zero
        // renders below prove that run stopped after its init.
        application->frames = 3;
        EXPECT_EQ(application->run(0, nullptr), 4);
        EXPECT_EQ(application->renders, 0) << "no loop after a failed init";
    }
    // No DirectX back end exists; the name stays unknown and init says so.
    RefPtr<Application> windows = new Application;
    LogCapture log;
    EXPECT_EQ(initWith(*windows, {"game", "-ddirectx9"}), 1);
    EXPECT_TRUE(log.contains("Error shown")) << log.text();
    EXPECT_TRUE(log.contains("quarn::directx::DirectX9Display")) << log.text();
}

TEST_F(ApplicationTest, TheDefaultDisplayNameReachesX11)
{
    // Resolves the default name to a type without creating a display, so no X server is needed.
    // The type it finds has to be derived from the X11 display.
    quarn::reflect::Type* type =
        quarn::reflect::requireDerivedType<quarn::graphics::Display>("quarn::sdl::SDLDisplay", "a display type",
                                                                     QUARN_SOURCE_POSITION);
    const quarn::reflect::Type* x11 = quarn::reflect::TypeRegistry::instance().findType(
        quarn::reflect::TypeInfoPtr::of<quarn::opengl::x11::X11OpenGLDisplay>());
    ASSERT_NE(x11, nullptr);
    EXPECT_TRUE(type->isDerivedFrom(x11));
}

TEST_F(ApplicationTest, MainLoopRendersEachFrameAndShowsTheRateEvery32Frames)
{
    application->frames = 70;
    EXPECT_EQ(application->run(0, nullptr), 0);
    // One picture before the loop, then one per frame.
    EXPECT_EQ(application->renders, 71);
    // Index 0 is the picture before the loop, and indices 1 to 70 are the frames.
    ASSERT_EQ(application->rates.size(), 71u);
    EXPECT_EQ(application->rates[0], u"0 fps");
    const std::u16string first = application->rates[1];
    EXPECT_NE(first, u"0 fps") << "the first pass already counts the time since start";
    EXPECT_TRUE(isRate(first));
    // The text is renewed on the first pass and then left alone, so frames 2 to 32 must repeat
    // exactly what frame 1 showed.
    for (int frame = 2; frame <= 32; ++frame)
        EXPECT_EQ(application->rates[std::size_t(frame)], first) << frame;
    const std::u16string later = application->rates[70];
    // Only the form is checked, because the speed differs from run to run and a renewed rate may
    // even equal the old one.
    EXPECT_TRUE(isRate(later));
    // Equal times are allowed, since two frames may fall within one step of the clock.
    for (std::size_t i = 1; i < application->times.size(); ++i)
        EXPECT_GE(application->times[i], application->times[i - 1]);
    EXPECT_FALSE(quarn::graphics::Display::instance().isOpen()) << "the closing step closes the display";
}

TEST_F(ApplicationTest, FinishClosesTheDisplayAndEndsTheLoop)
{
    // The budget is far from used up, so the display can only have been closed by finish().
    application->frames = 1000000;
    ASSERT_EQ(initWith(*application, {"game"}), 0);
    application->finish();
    EXPECT_FALSE(quarn::graphics::Display::instance().isOpen());
}

class ApplicationKeysTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        manager = new quarn::input::GenericInputManager;
        // The generic manager takes the place of the shared input manager. The fixture never
        // deletes it, as the base TearDown destroys the input manager.
        quarn::input::InputManager::setInstance(manager);
        keyboard = static_cast<quarn::input::GenericKeyboard*>(manager->addNewDevice(quarn::input::Keyboard::IDENTIFIER));
        manager->devices();
        // The scenes and the console are built directly, without init, so these tests open no
        // display and run no script.
        application->createScene();
    }
    // Presses the keys together in one frame, lets them go in the next.
    void press(std::initializer_list<int> keys)
    {
        for (int key : keys)
            keyboard->keyDown(key);
        // Key changes take effect through update, so it has to run between changing the keys and
        // handling them.
        manager->update(0.0, 0.1);
        application->handleKeys(keyboard, nullptr);
        // The release needs a frame of its own. Without it, a second press of the same key would
        // find the key still down and would not count as new.
        for (int key : keys)
            keyboard->keyUp(key);
        manager->update(0.0, 0.1);
        application->handleKeys(keyboard, nullptr);
    }

    quarn::input::GenericInputManager* manager = nullptr;
    quarn::input::GenericKeyboard* keyboard = nullptr;
};

TEST_F(ApplicationKeysTest, BackquoteOpensTheConsoleAndEscClosesIt)
{
    Console* console = application->getConsole();
    // Starts from a known state, with the console hidden, before any key is tried.
    console->hide(true, true);
    press({27});
    EXPECT_FALSE(console->isInputEnabled()) << "Esc does nothing while the console takes no input";
    press({96});
    EXPECT_TRUE(console->isInputEnabled());
    EXPECT_FALSE(console->isHidden());
    press({27});
    EXPECT_FALSE(console->isInputEnabled());
    // The same key opens and closes: the first press enables input again and the second ends it.
    press({96});
    press({96});
    EXPECT_FALSE(console->isInputEnabled());
    EXPECT_EQ(application->restarts, 0);
    application->handleKeys(nullptr, nullptr); // no keyboard: nothing
}

TEST_F(ApplicationKeysTest, F12RestartsAndWinsOverTheConsoleKey)
{
    // The reference keeps the old console alive through the restart. Otherwise the new one could
    // be placed at the same address, and the comparison below would mean nothing.
    RefPtr<Console> before = application->getConsole();
    // Both keys go down in the same frame. The restart happens once although press handles the
    // keys twice, and the backquote opens neither the old console nor the new one.
    press({293, 96});
    EXPECT_EQ(application->restarts, 1);
    EXPECT_NE(application->getConsole(), before.get()) << "the scenes are built anew";
    EXPECT_FALSE(application->getConsole()->isInputEnabled());
    EXPECT_FALSE(before->isInputEnabled());
    EXPECT_EQ(application->getTimer()->state(), quarn::core::Timer::TIMER_RUNNING);
}

TEST_F(ApplicationKeysTest, TheConsoleShowsDebugToErrorButNotTrace)
{
    Logger& logger = Logger::instance();
    // The logger itself lets everything through at this level, so a missing trace line must have
    // been held back on the way to the console.
    logger.setVerbosity(Logger::LOG_TRACE);
    QUARN_LOG(LOG_INFO) << "visible line" << std::endl;
    QUARN_LOG(LOG_ERROR) << "error line" << std::endl;
    QUARN_LOG(LOG_TRACE) << "trace line" << std::endl;
    std::string all;
    for (const std::string& line : application->getConsole()->logLines())
        all += line + "\n";
    EXPECT_NE(all.find("visible line"), std::string::npos) << all;
    EXPECT_NE(all.find("error line"), std::string::npos) << all;
    EXPECT_EQ(all.find("trace line"), std::string::npos) << all;

    // Once the application is gone, the log no longer reaches its console.
    RefPtr<Console> console = application->getConsole();
    application = nullptr;
    const std::size_t count = console->logLines().size();
    QUARN_LOG(LOG_INFO) << "after the end" << std::endl;
    // An unchanged count shows that the application disconnected its console from the logger when
    // it went.
    EXPECT_EQ(console->logLines().size(), count);
}

TEST_F(ApplicationTest, InitLevelsTakesEveryEntryWithItsScript)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "quarn_application_levels";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "forest");
    std::filesystem::create_directories(root / "cave");
    // A level's script bears the name of its directory. "forest" gets one and "cave" does not, so
    // one entry loads and the other fails.
    std::ofstream(root / "forest" / "forest.lua") << "function init(l) return 0 end\n";

    {
        LogCapture log;
        application->initLevels(root.string());
        // The failed entry is reported and skipped without stopping the scan, and the "No levels
        // found" message stays away because another entry did load.
        EXPECT_TRUE(log.contains("Could not load level from '" + (root / "cave").string() + "': ")) << log.text();
        EXPECT_FALSE(log.contains("No levels found")) << log.text();
    }
    ASSERT_EQ(application->getLevels().size(), 1u);
    Level* forest = application->getLevels().front().get();
    EXPECT_EQ(forest->getName(), "forest");
    EXPECT_EQ(forest->getPath(), (root / "forest").string());
    EXPECT_EQ(forest->getInitScriptPath(), (root / "forest" / "forest.lua").string());

    // Only "cave" is left, so this time nothing loads and both messages are expected.
    std::filesystem::remove_all(root / "forest");
    RefPtr<Application> empty = new Application;
    LogCapture log;
    empty->initLevels(root.string() + "/");
    EXPECT_TRUE(log.contains("Could not load level from '")) << log.text();
    // The path is repeated as it was given, including the final slash.
    EXPECT_TRUE(log.contains("No levels found in '" + root.string() + "/'!")) << log.text();
    std::filesystem::remove_all(root);
}

TEST_F(ApplicationTest, LevelsContainerIgnoresNullAndRemovesEveryCopy)
{
    const quarn::reflect::Property* property =
        quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::framework::Application")->findOwnProperty("levels");
    ASSERT_NE(property, nullptr);
    const quarn::reflect::ContainerAnnotation* container = property->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr);
    // The property is declared for Application, so the owner is passed as a pointer to that base
    // class and not to the test class.
    const quarn::reflect::Value owner(static_cast<Application*>(application.get()));
    RefPtr<Level> level = new Level;
    container->elementAdder()->add(owner, quarn::reflect::Value(LevelRefPtr(level)));
    container->elementAdder()->add(owner, quarn::reflect::Value(LevelRefPtr()));
    container->elementAdder()->add(owner, quarn::reflect::Value(LevelRefPtr(new Level)));
    container->elementAdder()->add(owner, quarn::reflect::Value(LevelRefPtr(level)));
    // Four adds leave three entries: the level, another one and the first level again, while the
    // null reference is dropped.
    EXPECT_EQ(application->getLevels().size(), 3u);
    container->elementRemover()->remove(owner, quarn::reflect::Value(LevelRefPtr(level)));
    // Removing the level takes out both of its copies, 3 - 2 = 1.
    EXPECT_EQ(application->getLevels().size(), 1u);
    container->elementRemover()->clear(owner);
    EXPECT_TRUE(application->getLevels().empty());
}

TEST_F(ApplicationTest, ApplicationsCannotBeCloned)
{
    try {
        // The delete matters only if clone() returns against expectation; then the copy is freed
        // before the failure is recorded.
        delete application->clone();
        FAIL() << "cloned";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Applications cannot be cloned!");
    }
}

} // namespace
} // namespace quarn::framework
