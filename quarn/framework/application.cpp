/*
 * Takes an application from its command line to its exit: run() calls init(), which reads the
 * options, opens display, input and audio, builds the scenes and calls initialize(); mainLoop()
 * then draws frames until isFinished() or a closed display ends it, and closeDown() follows.
 * Options are read before the devices open because they choose type names, size and fullscreen.
 * restart() goes through createScene() again, so root, camera, hud and console can be replaced
 * while the loop runs. The logger is given pointers to the console's buffer and the log file's
 * buffer, and both must be taken off it before those buffers die.
 */
#include "quarn/framework/application.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/io/directory.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/fileinfo.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/textutil.h"
#include "quarn/core/pacemaker.h"
#include "quarn/objects/light.h"

namespace quarn::framework {

using quarn::core::Logger;

namespace {

constexpr int F12_KEY = 293;
constexpr int BACKQUOTE_KEY = 96;
constexpr int ESCAPE_KEY = 27;
// Frames between two refreshes of the frame rate text. updateFrameRate() divides this same number
// by the elapsed time, so the loop's modulo test and that quotient must share it.
constexpr int FRAME_RATE_INTERVAL = 32;

struct OptionName
{
    const char* value;
    const char* typeName;
};

constexpr OptionName DISPLAY_NAMES[] = {{"sdl", "quarn::sdl::SDLDisplay"},
                                        {"directx9", "quarn::directx::DirectX9Display"}};
constexpr OptionName AUDIO_NAMES[] = {{"openal", "quarn::openal::OpenALAudioDevice"},
                                      {"directx9", "quarn::directx::DirectX9AudioDevice"}};

// Overwrites name only on a match: "directx9" after -d gives quarn::directx::DirectX9Display,
// while an unlisted value leaves the name as it was, at first the default from the class.
template <std::size_t N> void selectTypeName(const OptionName (&names)[N], const std::string& value, std::string& name)
{
    for (const OptionName& entry : names)
        if (value == entry.value)
            name = entry.typeName;
}

// The words keep the option's leading l because processOption() compares them with the whole
// option text: -lquiet arrives as "lquiet".
struct VerbosityWord
{
    const char* text;
    int verbosity;
};

constexpr VerbosityWord VERBOSITY_WORDS[] = {{"ltrace", Logger::LOG_TRACE},     {"ldebug", Logger::LOG_DEBUG},
                                             {"linfo", Logger::LOG_INFO},       {"lwarning", Logger::LOG_WARNING},
                                             {"lerror", Logger::LOG_ERROR},     {"lquiet", Logger::LOG_QUIET}};

// The application's log file: opened once per process and left in the
// logger's sinks until the program ends.
struct ApplicationLogFile
{
    ~ApplicationLogFile()
    {
        // Runs before the stream member is destroyed, so the logger keeps no pointer to a dead
        // buffer. The logger itself may already be gone when statics are torn down, hence the
        // isDefunct() test. The full level range is walked because the levels added depended on
        // the verbosity at that time.
        if (stream.is_open() && !Logger::isDefunct())
            for (int level = Logger::LOG_ERROR; level <= Logger::LOG_TRACE; ++level)
                Logger::instance().removeSink(stream.rdbuf(), level);
    }
    std::ofstream stream;
};

ApplicationLogFile& applicationLogFile()
{
    static ApplicationLogFile file;
    return file;
}

// The file takes the levels the console took, and the console stops
// taking them. A file that cannot be opened changes nothing.
void logIntoFile(const std::string& path)
{
    ApplicationLogFile& file = applicationLogFile();
    if (file.stream.is_open()) {
        QUARN_LOG(LOG_WARNING) << "Already logging into a file; '" << path << "' is not opened" << std::endl;
        return;
    }
    file.stream.clear();
    file.stream.open(path, std::ios::out | std::ios::trunc);
    if (!file.stream.is_open()) {
        file.stream.clear();
        QUARN_LOG(LOG_ERROR) << "Could not open log file '" << path << "'" << std::endl;
        return;
    }
    Logger& logger = Logger::instance();
    // Silencing the console hands back the verbosity that was in force, which then bounds the
    // levels sent to the file. Option order therefore matters: -lerror followed by a file option
    // gives the file errors only.
    const int verbosity = logger.setVerbosity(Logger::LOG_QUIET);
    for (int level = Logger::LOG_ERROR; level <= verbosity; ++level)
        logger.addSink(level, file.stream.rdbuf());
}


// Takes the first device in the manager's order that has the wanted type, or null when there is
// none, so m_keyboard and m_mouse can be null.
template <class Device> Device* firstDevice(quarn::input::InputManager& manager)
{
    for (const quarn::input::InputDeviceRefPtr& device : manager.devices())
        if (auto* typed = dynamic_cast<Device*>(device.get()))
            return typed;
    return nullptr;
}

} // namespace

Application::Application() : m_timer(new quarn::core::Timer) {}

Application::~Application()
{
    // The logger has to let go of m_consoleBuffer while that member still exists; members are
    // destroyed only after this body has run.
    detachConsoleLog();
    quarn::graphics::Display::destroyDisplay();
    m_inputManager = nullptr;
    m_audioDevice = nullptr;
}

void Application::finish()
{
    if (quarn::graphics::Display::displayCreated())
        quarn::graphics::Display::instance().close();
}

Application* Application::clone() const
{
    throw std::runtime_error("Applications cannot be cloned!");
}

void Application::processOption(const std::string& text)
{
    if (text.empty())
        return;
    const std::string value = text.substr(1);
    switch (text[0]) {
    case 'a':
        selectTypeName(AUDIO_NAMES, value, m_audioDeviceTypeName);
        break;
    case 'd':
        selectTypeName(DISPLAY_NAMES, value, m_displayTypeName);
        break;
    case 'f':
        // A toggle, so a second -f undoes the first.
        m_fullscreen = !m_fullscreen;
        break;
    case 'h':
        m_height = quarn::io::parseInt(value, 0);
        break;
    case 'w':
        m_width = quarn::io::parseInt(value, 0);
        break;
    case 'l':
        // A verbosity word wins over a file name: -ldebug sets the level, whereas -lrun.txt
        // matches no word and logs into run.txt.
        for (const VerbosityWord& word : VERBOSITY_WORDS) {
            if (text == word.text) {
                Logger::instance().setVerbosity(word.verbosity);
                return;
            }
        }
        logIntoFile(value);
        break;
    default:
        break;
    }
}

void Application::showError(const std::string& text)
{
    quarn::system::Platform::instance().showError(text, true);
}

int Application::init(int count, char** arguments)
{
    for (int i = 0; i < count; ++i) {
        // A null entry becomes an empty string, since std::string cannot be built from a null
        // pointer. Options stay in m_arguments along with the other arguments.
        const std::string argument = arguments[i] ? arguments[i] : "";
        m_arguments.push_back(argument);
        if (!argument.empty() && argument[0] == '-')
            processOption(argument.substr(1));
    }
    QUARN_LOG(LOG_TRACE) << "Application initializing..." << std::endl;
    try {
        openDevices();
        QUARN_LOG(LOG_TRACE) << "Creating scene..." << std::endl;
        m_sceneRenderer = new quarn::render::Renderer;
        m_hudRenderer = new quarn::render::Renderer;
        createScene();
        // A non-zero result goes back to the caller as it is and without showError(); only
        // exceptions are turned into 1 or 2 here.
        if (int result = initialize(); result != 0)
            return result;
    } catch (const std::exception& e) {
        showError(e.what());
        return 1;
    } catch (...) {
        showError("Unknown exception during initialization!");
        return 2;
    }
    QUARN_LOG(LOG_TRACE) << "Application initialization complete!" << std::endl;
    return 0;
}

void Application::openDevices()
{
    QUARN_LOG(LOG_TRACE) << "Initializing display..." << std::endl;
    quarn::graphics::Display* display = quarn::graphics::Display::createDisplay(m_displayTypeName.c_str());
    // Depth left to the system (-1 as a signed byte), an 8-bit stencil.
    display->open(quarn::graphics::DisplayMode(std::uint32_t(m_width), std::uint32_t(m_height),
                                               quarn::graphics::PixelFormat::ARGB8888, m_fullscreen, false, -1, -1,
                                               8));

    QUARN_LOG(LOG_TRACE) << "Initializing input devices..." << std::endl;
    m_inputManager = &quarn::input::InputManager::getOrCreateInstance();
    m_keyboard = firstDevice<quarn::input::Keyboard>(*m_inputManager);
    m_mouse = firstDevice<quarn::input::Mouse>(*m_inputManager);

    QUARN_LOG(LOG_TRACE) << "Initializing audio device..." << std::endl;
    m_audioDevice = quarn::audio::AudioDevice::createAudioDevice(m_audioDeviceTypeName.c_str());
}

void Application::createScene()
{
    // On a restart the logger still feeds the buffer of the old console. Detaching first keeps log
    // lines away while the console is swapped, and keeps attachConsoleLog() from adding the same
    // sinks twice.
    detachConsoleLog();
    m_root = new quarn::scene::Scene;
    m_root->setName("Root");
    quarn::core::RefPtr<quarn::objects::Light> light = new quarn::objects::Light;
    light->setName("Default Light");
    light->setTranslationXYZ(100.0f, 100.0f, 100.0f);
    m_root->addChild(light.get());

    m_camera = new quarn::objects::Camera;
    m_camera->setName("Camera");
    m_hud = new quarn::scene::Scene;

    m_console = new Console;
    m_console->setName("Console");
    m_consoleBuffer.setConsole(m_console.get());
    Console::TextLine* line = m_console->addText(0, 0, "0 fps");
    // The cast is unchecked and relies on addText() giving the line a Text visual. Holding on to
    // it lets updateFrameRate() rewrite the text in place.
    m_frameRateText = static_cast<quarn::visuals::Text*>(line->visual.get());
    m_hud->addChild(m_console.get());
    attachConsoleLog();
}

// Debug, info, warning and error reach the console; trace does not.
void Application::attachConsoleLog()
{
    // detachConsoleLog() must walk this same range, or a sink would stay behind in the logger.
    for (int level = Logger::LOG_DEBUG; level >= Logger::LOG_ERROR; --level)
        Logger::instance().addSink(level, &m_consoleBuffer);
    m_consoleLogAttached = true;
}

void Application::detachConsoleLog()
{
    // The flag lets createScene() and the destructor call this whether or not the sinks are
    // attached.
    if (!m_consoleLogAttached || Logger::isDefunct())
        return;
    for (int level = Logger::LOG_DEBUG; level >= Logger::LOG_ERROR; --level)
        Logger::instance().removeSink(&m_consoleBuffer, level);
    m_consoleLogAttached = false;
}

int Application::run(int count, char** arguments)
{
    // A failed init() ends the run with its own code. closeDown() is reached only when the loop
    // ends without an exception, so shutdown() is not called on the error paths.
    if (int result = init(count, arguments); result != 0)
        return result;
    try {
        mainLoop();
    } catch (const std::exception& e) {
        showError(e.what());
        return 1;
    } catch (...) {
        showError("Unknown exception in main loop!");
        return 2;
    }
    closeDown();
    return 0;
}

void Application::mainLoop()
{
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    double lastFrameRateUpdate = 0.0;
    // The first frame is updated and drawn at time 0 before the timer starts, so the time it takes
    // does not show in the loop's first reading.
    update(0.0, 0.0);
    display.clear(quarn::graphics::Display::CLEAR_ALL, m_clearColor);
    preRender(0.0);
    render();
    postRender(0.0);
    m_timer->start();

    quarn::logic::Pacemaker& pacemaker = quarn::logic::Pacemaker::instance();
    while (!isFinished() && display.isOpen()) {
        const double time = m_timer->getTime();
        pacemaker.tick(time);
        // Scripts may replace the manager or the audio device while the
        // loop runs; the current ones are taken each frame. The manager
        // polls its devices as part of its update.
        m_inputManager = &quarn::input::InputManager::getOrCreateInstance();
        m_inputManager->update(time, pacemaker.getDeltaTime());
        handleKeys(m_keyboard.get(), m_mouse.get());
        // m_frameCount grows at the end of a frame, so this holds at frames 0, 32, 64 and so on.
        if (m_frameCount % FRAME_RATE_INTERVAL == 0)
            updateFrameRate(lastFrameRateUpdate);
        display.update();
        // The display can be closed during this frame, for instance by finish(). Checking again
        // here keeps the clear and render calls below from drawing to a closed display.
        if (!display.isOpen())
            break;
        if (m_clearEachFrame)
            display.clear(quarn::graphics::Display::CLEAR_ALL, m_clearColor);
        preRender(time);
        render();
        postRender(time);
        ++m_frameCount;
        m_audioDevice = quarn::audio::AudioDevice::hasInstance() ? &quarn::audio::AudioDevice::instance() : nullptr;
        if (m_audioDevice)
            m_audioDevice->update(0.0, 0.0);
    }
}

void Application::updateFrameRate(double& lastUpdate)
{
    // Reads the platform clock and not m_timer, because restart() sets the timer back to zero and
    // the difference would then be negative. With 32 frames in 0.54 seconds the text reads "59.26
    // fps"; a zero or negative span gives 0 instead of a division by zero.
    const double now = quarn::system::Platform::instance().time();
    const double elapsed = now - lastUpdate;
    lastUpdate = now;
    if (!m_frameRateText)
        return;
    std::ostringstream text;
    text.precision(4);
    text << (elapsed > 0.0 ? double(FRAME_RATE_INTERVAL) / elapsed : 0.0) << " fps";
    const std::string narrow = text.str();
    // Widening char by char is enough because the text is plain ASCII.
    m_frameRateText->setText(std::u16string(narrow.begin(), narrow.end()));
}

void Application::closeDown()
{
    // Exceptions from shutdown() or close() are reported and go no further, so run() returns 0 all
    // the same.
    try {
        shutdown();
        quarn::graphics::Display::instance().close();
    } catch (const std::exception& e) {
        showError(e.what());
    } catch (...) {
        showError("Unknown exception during shutdown!");
    }
}

void Application::render()
{
    // The hud is drawn after the scene, with the same camera. Either renderer may be null, which
    // skips its pass.
    if (m_sceneRenderer)
        m_sceneRenderer->renderScene(m_root.get(), m_camera.get());
    if (m_hudRenderer)
        m_hudRenderer->renderScene(m_hud.get(), m_camera.get());
}

void Application::restart()
{
    createScene();
    initialize();
    update(0.0, 0.0);
    // start() changes nothing on a running timer, so stop() is needed to bring getTime() back to
    // 0.
    m_timer->stop();
    m_timer->start();
}

void Application::handleKeys(quarn::input::Keyboard* keyboard, quarn::input::Mouse*)
{
    if (!keyboard)
        return;
    const quarn::input::KeyboardState& state = keyboard->keyboardState();
    // restart() replaces the console, so no other key is handled in this frame.
    if (state.keyPressed(F12_KEY)) {
        restart();
        return;
    }
    if (!m_console)
        return;
    // Backquote switches the console's input on and off, while Escape can only switch it off, as
    // it counts only while input is enabled.
    if (state.keyPressed(BACKQUOTE_KEY) || (state.keyPressed(ESCAPE_KEY) && m_console->isInputEnabled())) {
        m_console->hide(false, true);
        m_console->setInputEnabled(!m_console->isInputEnabled());
    }
}

void Application::update(double time, double deltaTime)
{
    // An update script takes over entirely: the root scene is then not updated from here.
    if (getUpdateScript()) {
        ScriptEntity::update(time, deltaTime);
        return;
    }
    if (m_root)
        m_root->update(time, deltaTime);
}

void Application::addLevel(Level* level)
{
    if (level)
        m_levels.emplace_back(level);
}

void Application::removeLevel(Level* level)
{
    // Levels are compared by address, so two levels with the same name or path stay distinct, and
    // a null argument matches nothing that addLevel() stored.
    m_levels.remove_if([level](const LevelRefPtr& held) { return held.get() == level; });
}

LevelRefPtr Application::loadLevel(const std::string& entry)
{
    LevelRefPtr level = new Level;
    // For the entry levels/cave the name is cave and the script levels/cave/cave.lua. The
    // exception for a missing script also drops the half-built level, which only the local
    // reference holds.
    const std::string name = quarn::io::FilePath::getFilename(entry);
    level->setName(name);
    level->setPath(entry);
    const std::string script = quarn::io::FilePath::join(entry, name + ".lua");
    level->setInitScriptPath(script);
    if (!quarn::io::exists(script))
        QUARN_THROW(quarn::io::FileNotFoundException, script);
    return level;
}

void Application::initLevels(const std::string& directory)
{
    const std::string path = quarn::io::FilePath::normalize(directory);
    std::vector<quarn::io::FileInfo> entries;
    quarn::io::Directory(path).listEntries(entries);
    for (const quarn::io::FileInfo& entry : entries) {
        // The try block is inside the loop so that one failing entry does not stop the rest.
        // Listing the directory happens outside it, so an exception from there reaches the caller.
        try {
            LevelRefPtr level = loadLevel(entry.path);
            m_levels.push_back(level);
            quarn::assets::AssetManager::instanceMutable().registerDirectory(level->getPath());
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << "Could not load level from '" << entry.path << "': " << e.what() << std::endl;
        }
    }
    if (m_levels.empty())
        QUARN_LOG(LOG_WARNING) << "No levels found in '" << directory << "'!" << std::endl;
}

} // namespace quarn::framework
