#pragma once

// A title stage on a display of the test's size: the title level (active at
// once, with a director of its own) and the title menu in a stage manager
// run by the kernel's frame loop at a fixed step. Keys, mouse and pad reach
// them through a generic input manager and its message bindings, as the
// game's input does; the manager notes where the pointer was warped.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/kernel/devicekerneldisplay.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/pacemaker.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/actionqueue.h"
#include "tests/apps/pebblewick/menu/menuguireset.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"

namespace quarn::pebblewick::test {

// Notes every pointer warp instead of moving a system pointer.
class WarpRecordingInputManager : public quarn::input::GenericInputManager
{
public:
    void setCursorPosition(int x, int y) override { warps.emplace_back(x, y); }
    std::vector<std::pair<int, int>> warps;
};

// The title level (or any level): active at once with a director, nothing
// loaded.
class TitleLevel : public Level
{
public:
    explicit TitleLevel(const std::string& name = "00intro") : Level(name, "") {}
    void init() override
    {
        if (!director)
            director = new Scenario(this);
        setState(STAGE_ACTIVE);
    }
    void deinit() override { setState(STAGE_INACTIVE); }
    Scenario* getScenario() override { return director.get(); }
    quarn::core::RefPtr<Scenario> director;
};

// A stage that is no level, to continue into.
class PlainStage : public Stage
{
public:
    explicit PlainStage(const std::string& name) : Stage(name, "") {}
    void init() override { setState(STAGE_ACTIVE); }
    void deinit() override { setState(STAGE_INACTIVE); }
};

class MenuStageFixture : public quarn::test::UserFilesTest
{
protected:
    static constexpr double STEP = 1.0 / 60.0;

    void SetUp() override
    {
        UserFilesTest::SetUp();
        // A real font file under the menu font's name, when the machine has one.
        const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (std::filesystem::exists(font))
            std::filesystem::copy_file(font, work / "pebblewick_officialfont.ttf");
        const char* arguments[] = {"pebblewick", "--audio=null"};
        kernel::Settings::instance().parse(2, const_cast<char**>(arguments));
        layer = &kernel::Settings::registryMutable().pushLayer("menutest");
        quarn::assets::ResourceManager::instance().registerProvider(&textures);

        input = new WarpRecordingInputManager;
        quarn::input::InputManager::setInstance(input);
        keyboard = static_cast<quarn::input::GenericKeyboard*>(
            input->addNewDevice(quarn::input::Keyboard::IDENTIFIER));
        mouse =
            static_cast<quarn::input::GenericMouse*>(input->addNewDevice(quarn::input::Mouse::IDENTIFIER));
        pad = static_cast<quarn::input::GenericJoystick*>(
            input->addNewDevice(quarn::core::Identifier("joystick0")));
        input->devices();
        bind(new quarn::input::MessageKeyboardInputBinding, keyboard);
        bind(new quarn::input::MessageMouseInputBinding, mouse);
        bind(new quarn::input::MessageJoystickInputBinding("joystick0"), pad);
        input->update(0.0, 0.0);
        // Input first: its messages queue before the stages read them.
        quarn::logic::Pacemaker::instance().addUpdateable(input);

        quarn::pebblewick::Kernel::setInstance(&frameLoop);
        frameLoop.setDisplay(&kernel::DeviceKernelDisplay::instance());
        stages = new StageManager;
        frameLoop.addComponent(stages);
    }

    void TearDown() override
    {
        frameLoop.destroy();
        quarn::pebblewick::Kernel::setInstance(nullptr);
        quarn::logic::Pacemaker::instance().removeUpdateable(input);
        quarn::pebblewick::test::resetMenuGui();
        quarn::input::InputManager::destroyInputManager();
        persistence::PlayerProfile::setCurrent(nullptr);
        profile = nullptr;
        quarn::assets::ResourceManager::instance().unregisterProvider(&textures);
        textures.clear();
        kernel::Settings::registryMutable().popLayer("menutest");
        kernel::Settings::instance().release();
        quarn::graphics::Display::destroyDisplay();
        UserFilesTest::TearDown();
    }

    // The title level and the title menu in the list, both activated by the
    // first frame. With a level name, the profile's save point names it.
    void start(const std::string& savedLevel = "", bool withLevel = true)
    {
        profile = new persistence::PlayerProfile();
        if (!savedLevel.empty()) {
            pellix::PlayerProgressRefPtr progress(new pellix::PlayerProgress());
            progress->setLevelName(savedLevel);
            profile->setPersistentSavePoint(*progress, quarn::math::Vector(), "start");
        }
        persistence::PlayerProfile::setCurrent(profile.get());
        ASSERT_TRUE(frameLoop.init());
        frameLoop.setState(quarn::pebblewick::Kernel::KERNEL_RUN);
        if (withLevel) {
            level = new TitleLevel;
            stages->addStage(level);
            stages->activateStage(level);
        }
        menu = new MainMenu;
        stages->addStage(menu);
        stages->activateStage(menu);
        frame();
    }

    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            frameLoop.tick(time, STEP);
            time += STEP;
        }
    }

    // Down, frames, up and frames: enough for the message, the click and
    // the handler bound to it, which runs from the action queue of a later
    // input update.
    void press(int key)
    {
        keyboard->keyDown(key);
        frame(2);
        keyboard->keyUp(key);
        frame(3);
    }
    void padButton(int index)
    {
        pad->m_pendingButtons.resize(quarn::input::GenericJoystick::DEFAULT_BUTTON_COUNT, 0);
        pad->m_pendingButtons[std::size_t(index)] = 1;
        frame(2);
        pad->m_pendingButtons[std::size_t(index)] = 0;
        frame(3);
    }
    void stick(double x, double y)
    {
        pad->m_pendingAxes.assign(quarn::input::GenericJoystick::AXIS_COUNT, 0.0);
        pad->m_pendingAxes[0] = x;
        pad->m_pendingAxes[1] = y;
        pad->m_changed = true;
        frame();
    }
    // The real mouse moved: an event and its message.
    void moveMouse(int x, int y)
    {
        mouse->move(x, y);
        frame();
    }
    void click()
    {
        mouse->buttonDown(0);
        frame(2);
        mouse->buttonUp(0);
        frame(3);
    }

    // The title cutscene's reveal of the menu: ShowMenu shown and enabled,
    // the cursor shown, the pointer on ShowMenu.
    void reveal() { menu->showMenuAgain(); }
    // Revealed, ShowMenu clicked with Return and the panel flown in.
    void flyIn()
    {
        reveal();
        press(13);
        frame(60);
    }

    // The window under the GUI's pointer.
    static quarn::gui::Window* hovered()
    {
        return quarn::gui::GuiManager::getInstance().getLastIntersectedWindow();
    }
    std::pair<int, int> lastWarp() const
    {
        return input->warps.empty() ? std::pair{-1, -1} : input->warps.back();
    }
    static std::pair<int, int> pointerOn(const quarn::gui::Window& window)
    {
        int x = 0;
        int y = 0;
        Navigable::pointerPosition(window, x, y);
        return {x, y};
    }

    quarn::graphics::Texture* addTexture(const std::string& key)
    {
        quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
        texture->create(4, 4, quarn::graphics::PixelFormat::RGBA8888, 0);
        textures.addResource(key, texture.get());
        return texture.get();
    }

    void bind(quarn::input::InputBinding* binding, quarn::input::InputDevice* device)
    {
        binding->setDevice(device);
        input->addInputBinding(binding);
    }

    settings::SettingsContainer* layer = nullptr;
    quarn::assets::providers::DefaultResourceProvider textures;
    WarpRecordingInputManager* input = nullptr;
    quarn::input::GenericKeyboard* keyboard = nullptr;
    quarn::input::GenericMouse* mouse = nullptr;
    quarn::input::GenericJoystick* pad = nullptr;
    quarn::pebblewick::Kernel frameLoop;
    StageManager* stages = nullptr;
    persistence::PlayerProfileRefPtr profile;
    TitleLevel* level = nullptr;
    MainMenu* menu = nullptr;
    double time = 0.0;
};

} // namespace quarn::pebblewick::test
