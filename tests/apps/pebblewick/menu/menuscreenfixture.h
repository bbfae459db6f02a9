/*
 * Builds the surroundings of a menu screen before each test and takes them down afterwards, and
 * turns simple calls such as tapKey() into device input. A tap changes a generic device, frame()
 * lets the input manager deliver the change, and drain() runs the actions it queued, so a test can
 * check the result straight after the call. SetUp() moves the working folder and XDG_DATA_HOME
 * into a scratch directory before the settings are parsed. Settings, display, input manager and
 * GUI manager are process-wide, so TearDown() has to give each of them back for the next test.
 */
#pragma once

// The controls and options screens on a menu stage that is never started:
// a 1536 x 768 buffer display offering the modes the test gives, the game's
// settings, a user data folder of the test's own, a generic input manager
// whose keyboard, mouse and pad post their messages, and a player whose
// input controller the screens read and change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"
#include "tests/support/bufferdisplay.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::pebblewick::test {

// Buffers for the widgets, the modes the test gives, and a switch that
// makes the display refuse to let its resources go, so a mode change fails.
class MenuModesDisplay : public quarn::test::BufferDisplay<>
{
public:
    // Copied out on each query, so a test may replace the list before a screen asks for it.
    std::vector<quarn::graphics::DisplayMode> modes;
    bool refuseChanges = false;
    // Holds the modes in the order they were opened. The first entry is the fixture's own 1536 x
    // 768 from SetUp(), so a mode change made by a screen shows up from index 1 on.
    std::vector<quarn::graphics::DisplayMode> opened;

protected:
    void queryDisplayModes(std::vector<quarn::graphics::DisplayMode>& out) override { out = modes; }
    void openImpl(const quarn::graphics::DisplayMode& mode) override
    {
        // Noted before the base class opens the mode, so the attempt is recorded whatever comes of
        // it.
        opened.push_back(mode);
        BufferDisplay::openImpl(mode);
    }
    bool releaseResources(quarn::assets::ResourceManager& manager, ResourceList& released) override
    {
        // When changes are refused the base class is not called at all, so nothing is released and
        // the list stays as it was passed in.
        return !refuseChanges && BufferDisplay::releaseResources(manager, released);
    }
};

// A menu stage that is only constructed; its close and back are counted.
class ScreenTestMenu : public BaseMenu
{
public:
    ScreenTestMenu() : BaseMenu("ScreenTestMenu") {}
    // Neither override calls BaseMenu, so a screen that closes or goes back changes a counter and
    // leaves the stage as it is.
    void close() override { ++closes; }
    void back() override { ++backs; }
    int closes = 0;
    int backs = 0;
};

// The bindings a fresh installation has, as the defaults layer holds them.
inline const std::map<std::string, std::string>& defaultBindings()
{
    // Built on the first call and shared from then on. The names lack the "controls." prefix,
    // which SetUp() adds. A name ending in Pad is the gamepad's counterpart of the same action;
    // forward, backward, left and right have none.
    static const std::map<std::string, std::string> bindings = {{"restart", "r"},
                                                                {"inventory", "i"},
                                                                {"forward", "w"},
                                                                {"backward", "s"},
                                                                {"left", "a"},
                                                                {"right", "d"},
                                                                {"jump", "space"},
                                                                {"menu", "escape"},
                                                                {"screenshot", "f12"},
                                                                {"radio_play_stop", "p"},
                                                                {"radio_skip", "n"},
                                                                {"use_laser", "LMB"},
                                                                {"use_rocket", "e"},
                                                                {"use_rope", "RMB"},
                                                                {"hint", "h"},
                                                                {"restartPad", "BACK"},
                                                                {"inventoryPad", "Y"},
                                                                {"jumpPad", "A"},
                                                                {"menuPad", "START"},
                                                                {"screenshotPad", "GUIDE"},
                                                                {"radio_play_stopPad", "RSB"},
                                                                {"radio_skipPad", "RB"},
                                                                {"use_laserPad", "LT"},
                                                                {"use_rocketPad", "X"},
                                                                {"use_ropePad", "RT"},
                                                                {"hintPad", "LB"}};
    return bindings;
}

class MenuScreenFixture : public PellixFixture
{
protected:
    // Used for the display and for the display.width and display.height options alike, so the two
    // agree when a screen compares them.
    static constexpr std::uint32_t WIDTH = 1536;
    static constexpr std::uint32_t HEIGHT = 768;

    void SetUp() override
    {
        PellixFixture::SetUp();
        // Has to be taken before the working folder changes, or TearDown() could not return to it.
        m_previousDirectory = std::filesystem::current_path();
        scratch = quarn::test::freshScratchDirectory("menuscreens");
        std::filesystem::create_directories(scratch / "work");
        std::filesystem::current_path(scratch / "work");
        // getenv() gives null for an unset variable, and the optional then stays empty, which lets
        // TearDown() tell unset from set to an empty text. The value is copied because setenv()
        // below may invalidate the pointer.
        if (const char* home = std::getenv("XDG_DATA_HOME"))
            m_savedDataHome = home;
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        // Follows setenv() and precedes the settings, so that the user data path is worked out
        // from the scratch folder.
        kernel::filesystem::resetUserDataPath();

        const char* arguments[] = {"pebblewick", "--audio=null"};
        kernel::Settings::instance().parse(2, arguments);
        // Each pair goes in under its full name: "restart" with "r" becomes controls.restart = r.
        for (const auto& [name, value] : defaultBindings())
            defaults().setValue("controls." + name, value);
        defaults().setValue("input.sensitivity", "50");
        defaults().setValue("input.invertMouse", "false");
        defaults().setValue("input.mouseMin", "0.002");
        defaults().setValue("input.mouseMax", "0.012");
        defaults().setValue("input.joystickMin", "0.02");
        defaults().setValue("input.joystickMax", "0.12");

        // The settings ask for the mode the display opens in.
        options().setValue("display.width", std::to_string(WIDTH));
        options().setValue("display.height", std::to_string(HEIGHT));
        options().setValue("display.fullscreen", "false");

        display = new MenuModesDisplay;
        // 1920 x 1080 is offered at 60 and at 50, with another size in between, so a list of sizes
        // meets a duplicate that is not next to its twin. The last mode has the size the display
        // is opened in.
        display->modes = {mode(1920, 1080, 60), mode(1280, 720, 60), mode(1920, 1080, 50),
                          mode(1536, 768, 60)};
        quarn::graphics::Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(WIDTH, HEIGHT, false, 0));
        // The resolution choice's picture and its list's.
        for (const char* picture :
             {"empty.png", "setup_streifen.png", "setup_streifenlinie.png", "setup_streifen_marker.png",
              "setup_scrollup_a.png", "setup_scrollup_n.png", "setup_scrolldown_a.png",
              "setup_scrolldown_n.png"})
            addPicture(picture);
        // The manager is given the address of a member, so the provider must be unregistered
        // before the fixture goes away.
        quarn::assets::ResourceManager::instance().registerProvider(&pictures);

        inputs = new quarn::input::GenericInputManager;
        quarn::input::InputManager::setInstance(inputs);
        // The casts are unchecked: each identifier has to match the device class it is cast to.
        keyboard = static_cast<quarn::input::GenericKeyboard*>(
            inputs->addNewDevice(quarn::input::Keyboard::IDENTIFIER));
        mouse =
            static_cast<quarn::input::GenericMouse*>(inputs->addNewDevice(quarn::input::Mouse::IDENTIFIER));
        pad = static_cast<quarn::input::GenericJoystick*>(
            inputs->addNewDevice(quarn::core::Identifier("joystick0")));
        inputs->devices();
        bind(new quarn::input::MessageKeyboardInputBinding, keyboard);
        bind(new quarn::input::MessageMouseInputBinding, mouse);
        bind(new quarn::input::MessageJoystickInputBinding("joystick0"), pad);
        // The first update meets the display and resets the devices, so it runs before any test
        // input is set.
        inputs->update(0.0, 0.0);
        // Fifteen buttons, none pressed. setPadButton() indexes this vector without a check, so
        // indices run from 0 to 14.
        pad->m_pendingButtons.assign(15, 0);

        menu = new ScreenTestMenu;
        // Paired with deinitInput() in TearDown(), which needs the same input manager still alive.
        menu->initInput(*inputs);
        quarn::gui::GuiManager::getInstance().setActive(true);
    }

    void TearDown() override
    {
        quarn::gui::GuiManager::getInstance().setActive(false);
        // Queued actions may refer to the menu or its windows, so they run while the menu, input
        // manager and display still exist.
        drain();
        menu->deinitInput(*inputs);
        menu = nullptr;
        quarn::input::InputManager::destroyInputManager();
        // Unregistered first and emptied second, so the resource manager does not look into a
        // provider that is being cleared.
        quarn::assets::ResourceManager::instance().unregisterProvider(&pictures);
        pictures.clear();
        quarn::graphics::Display::destroyDisplay();
        kernel::Settings::instance().release();
        kernel::filesystem::resetUserDataPath();
        // Leaves the scratch folder before the base class finishes its own clean-up.
        std::filesystem::current_path(m_previousDirectory);
        // A variable that was unset at the start is removed again instead of being left as an
        // empty text.
        if (m_savedDataHome)
            setenv("XDG_DATA_HOME", m_savedDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        PellixFixture::TearDown();
    }

    // Modes made here differ in size and frequency alone.
    static quarn::graphics::DisplayMode mode(std::uint32_t width, std::uint32_t height,
                                             std::int16_t frequency)
    {
        return quarn::graphics::DisplayMode(width, height, quarn::graphics::PixelFormat::RGBA8888, true,
                                            false, frequency, 24, 8);
    }

    // The layer of fallback values; options() is the layer for the user's choices. Keeping them
    // apart lets a test see whether a screen wrote a value or merely shows the default.
    static settings::SettingsContainer& defaults()
    {
        return *kernel::Settings::instance().getDefaultsLayer();
    }
    static settings::SettingsContainer& options() { return *kernel::Settings::instance().getOptionsLayer(); }

    // ---- input, one frame of the input manager at a time ----
    void frame()
    {
        // The clock adds up over the test, since update() takes the total time as well as the
        // step.
        time += 0.1;
        inputs->update(time, 0.1);
        drain();
    }
    static void drain()
    {
        // An action may queue another while it runs, so one pass is not enough; the loop ends when
        // the queue is empty.
        while (quarn::logic::ActionQueue::instance().size() > 0)
            quarn::logic::ActionQueue::instance().process();
    }
    // Down in one frame, up in the next. Buttons report their release only
    // after being held for a frame.
    void tapKey(int code)
    {
        keyboard->keyDown(code);
        frame();
        keyboard->keyUp(code);
        frame();
    }
    void tapMouse(int button)
    {
        mouse->buttonDown(button);
        // Two frames with the button down: the first reports the press, the second is the held
        // frame that the release needs.
        frame();
        frame();
        mouse->buttonUp(button);
        frame();
    }
    // Marks the change without delivering it; the screens see nothing until the next frame(). Two
    // buttons can be set before one frame to arrive together.
    void setPadButton(int index, bool down)
    {
        pad->m_pendingButtons[std::size_t(index)] = down ? 1 : 0;
        pad->m_changed = true;
    }
    void tapPad(int index)
    {
        setPadButton(index, true);
        frame();
        frame();
        setPadButton(index, false);
        frame();
    }

    // A command event as the window fires it.
    static quarn::gui::CommandEvent eventFrom(quarn::gui::Window* window, std::int32_t value = 0)
    {
        quarn::gui::CommandEvent event;
        event.setWindow(window);
        event.setInteger(value);
        return event;
    }

    // A window without a model gives an empty label, so the caller need not check for one.
    static std::u16string labelOf(const quarn::gui::Window& window)
    {
        return window.getWindowModel() ? window.getWindowModel()->getLabel() : std::u16string();
    }

    // The user's file as settings, empty when it is missing.
    static std::map<std::string, std::string> userFile(const std::string& name)
    {
        const std::string path = kernel::filesystem::findUserDataFile(name);
        if (path.empty())
            return {};
        // Read from disk into a container of its own, so the result shows what was saved and not
        // what the options layer holds.
        settings::SettingsContainer read;
        read.loadFromFile(path);
        return read.getValues();
    }

    // The 4 x 4 texture has no meaningful content; it lets a lookup of that name succeed. Names
    // have to be added before a widget asks for them.
    void addPicture(const std::string& name)
    {
        quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
        texture->create(4, 4, quarn::graphics::PixelFormat::RGBA8888, 0);
        pictures.addResource(name, texture.get());
    }

    // Holds "work", the current folder during a test, and "data", the place XDG_DATA_HOME points
    // to.
    std::filesystem::path scratch;
    MenuModesDisplay* display = nullptr;
    quarn::assets::providers::DefaultResourceProvider pictures;
    // This and the device pointers below belong to the installed input manager and must not be
    // used after destroyInputManager().
    quarn::input::GenericInputManager* inputs = nullptr;
    quarn::input::GenericKeyboard* keyboard = nullptr;
    quarn::input::GenericMouse* mouse = nullptr;
    quarn::input::GenericJoystick* pad = nullptr;
    quarn::core::RefPtr<ScreenTestMenu> menu;
    double time = 0.0;

private:
    void bind(quarn::input::InputBinding* binding, quarn::input::InputDevice* device)
    {
        // The device is set before the binding joins the manager, so the manager is not handed one
        // without a device.
        binding->setDevice(device);
        inputs->addInputBinding(binding);
    }

    std::filesystem::path m_previousDirectory;
    std::optional<std::string> m_savedDataHome;
};

} // namespace quarn::pebblewick::test
