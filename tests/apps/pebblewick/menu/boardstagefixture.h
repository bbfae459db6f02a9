#pragma once

// A level with a player on the world's test stage, the in-game menu beside
// it in a stage manager run by the kernel's frame loop at a fixed step, on
// the real display of the test server. Keys and the mouse reach the stages
// through a generic input manager and its message bindings, as the game's
// input does; sounds play on an audio device that notes what its channels
// do.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/kernel/devicekerneldisplay.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/levelinputcontroller.h"
#include "apps/pebblewick/menu/ingamemenu.h"
#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "quarn/core/pacemaker.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/reflect/reflector.h"
#include "tests/apps/pebblewick/menu/menuguireset.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {

// Notes the plays and stops of its channels by the key of their sound.
class RecordingAudioDevice : public quarn::audio::NullAudioDevice
{
public:
    class Channel : public quarn::audio::NullOutputChannel
    {
    public:
        Channel(quarn::audio::SampleStream* stream, RecordingAudioDevice& device)
            : NullOutputChannel(stream), m_device(device)
        {
        }
        void play() override
        {
            NullOutputChannel::play();
            m_device.log.push_back("play " + name + (isLooping() ? " looping" : ""));
        }
        void stop() override
        {
            if (isPlaying())
                m_device.log.push_back("stop " + name);
            NullOutputChannel::stop();
        }
        std::string name;

    private:
        RecordingAudioDevice& m_device;
    };

    quarn::audio::OutputChannel* createChannelImpl(quarn::audio::SampleStream* stream) override
    {
        auto* channel = new Channel(stream, *this);
        for (const auto& [key, known] : streams)
            if (known == stream)
                channel->name = key;
        return channel;
    }

    std::vector<std::pair<std::string, quarn::audio::SampleStream*>> streams;
    std::vector<std::string> log;
};

// A level that is running at once, with the world of the test stage, a
// director and the level input controller; nothing is loaded.
class BoardLevel : public Level
{
public:
    BoardLevel(const std::string& name, WorldModel* world) : Level(name, ""), m_world(world) {}
    void init() override
    {
        ++inits;
        if (!director)
            director = new Scenario(this);
        if (!input) {
            initUpdateables();
            input = new LevelInputController(this);
            addInputController(input.get());
            getLogicUpdateables().addUpdateable(input.get());
        }
        setState(STAGE_ACTIVE);
    }
    void deinit() override { setState(STAGE_INACTIVE); }
    WorldModel* getWorldModel() override { return m_world; }
    WorldModel* getDirectorWorld() override { return m_world; }
    Scenario* getScenario() override { return director.get(); }

    quarn::core::RefPtr<Scenario> director;
    quarn::core::RefPtr<LevelInputController> input;
    int inits = 0;

private:
    WorldModel* m_world;
};

// A stage that only notes that it ran.
class MarkStage : public Stage
{
public:
    explicit MarkStage(const std::string& name) : Stage(name, "") {}
    void init() override { setState(STAGE_ACTIVE); }
    void deinit() override { setState(STAGE_INACTIVE); }
};

// The pause menu with its language table open to the test. Known to the
// reflection by its own name, so that its buttons' handlers are found on it
// as on the game's menu.
class BoardMenu : public IngameMenu
{
public:
    BoardMenu()
    {
        static const bool reflected = [] {
            quarn::reflect::Reflector<BoardMenu>("quarn::pebblewick::test::BoardMenu").base<IngameMenu>();
            return true;
        }();
        (void)reflected;
    }
    LanguageTable& table() { return m_languageTable; }
};

class BoardStageFixture : public PellixFixture
{
protected:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr std::uint32_t WIDTH = 1280;
    static constexpr std::uint32_t HEIGHT = 1024;

    void SetUp() override
    {
        PellixFixture::SetUp();
        layer = &settingsRegistry().pushLayer("boardtest");
        layer->setValue("game.name", "episode1");
        if (!language().empty())
            layer->setValue("game.language", language());
        quarn::graphics::Display::destroyDisplay();
        const auto [width, height] = displaySize();
        quarn::opengl::x11::createX11OpenGLDisplay()->open(
            quarn::graphics::DisplayMode(width, height, quarn::graphics::PixelFormat::RGBA8888));
        ASSERT_TRUE(quarn::graphics::Display::isDisplayOpen());
        quarn::assets::ResourceManager::instance().registerProvider(&resources);
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        quarn::assets::AssetManager::instanceMutable().registerProvider(shaders);
        audio = new RecordingAudioDevice;
        quarn::audio::AudioDevice::setInstance(audio);

        input = new quarn::input::GenericInputManager;
        quarn::input::InputManager::setInstance(input);
        keyboard =
            static_cast<quarn::input::GenericKeyboard*>(input->addNewDevice(quarn::input::Keyboard::IDENTIFIER));
        mouse = static_cast<quarn::input::GenericMouse*>(input->addNewDevice(quarn::input::Mouse::IDENTIFIER));
        input->devices();
        bind(new quarn::input::MessageKeyboardInputBinding, keyboard);
        bind(new quarn::input::MessageMouseInputBinding, mouse);
        input->update(0.0, 0.0);
        quarn::logic::Pacemaker::instance().addUpdateable(input);

        profile = new persistence::PlayerProfile("boards");
        persistence::PlayerProfile::setCurrent(profile.get());
        player = addPellix(quarn::math::Vector(0.0f, 1.0f, 0.0f, 1.0f));
        restart = addState(*player, pellix::Pellix::STATE_TABLE_RESTART, "restart");

        quarn::pebblewick::Kernel::setInstance(&frameLoop);
        frameLoop.setDisplay(&kernel::DeviceKernelDisplay::instance());
        stages = new StageManager;
        frameLoop.addComponent(stages);
        ASSERT_TRUE(frameLoop.init());
        frameLoop.setState(quarn::pebblewick::Kernel::KERNEL_RUN);
        level = new BoardLevel("01tutorial", world);
        stages->addStage(level);
        menu = new BoardMenu;
        stages->addStage(menu);
        stages->activateStage(level);
        frame();
    }

    void TearDown() override
    {
        frameLoop.destroy();
        quarn::pebblewick::Kernel::setInstance(nullptr);
        quarn::logic::Pacemaker::instance().removeUpdateable(input);
        quarn::pebblewick::test::resetMenuGui();
        quarn::input::InputManager::destroyInputManager();
        player = nullptr;
        persistence::PlayerProfile::setCurrent(nullptr);
        profile = nullptr;
        quarn::audio::AudioDevice::destroyAudioDevice();
        quarn::assets::ResourceManager::instance().unregisterProvider(&resources);
        resources.clear();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(shaders.get());
        settingsRegistry().popLayer("boardtest");
        quarn::graphics::Display::destroyDisplay();
        PellixFixture::TearDown();
    }

    // The window the stages open on; fixtures of other sizes say theirs.
    virtual std::pair<std::uint32_t, std::uint32_t> displaySize() const { return {WIDTH, HEIGHT}; }
    // The language the menus speak; empty leaves the settings' own.
    virtual std::string language() const { return {}; }

    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            frameLoop.tick(time, FRAME);
            time += FRAME;
        }
    }
    // Down, a frame, up and two frames: the handlers bound to a click run
    // from the action queue of the following input update.
    void press(int key)
    {
        keyboard->keyDown(key);
        frame();
        keyboard->keyUp(key);
        frame(2);
    }
    // Opens the menu with Esc and lets the panel fly in.
    void openWithEscape()
    {
        press(27);
        frame(60);
        ASSERT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
    }
    // The real mouse moved onto the window.
    void pointAt(const quarn::gui::Window& window)
    {
        int x = 0;
        int y = 0;
        Navigable::pointerPosition(window, x, y);
        Navigable::toScreen(x, y);
        mouse->move(x, y);
        frame();
    }
    // Moved onto the window, pressed and released there, as a player
    // clicks; the handler runs from a later input update.
    void clickOn(const quarn::gui::Window& window)
    {
        pointAt(window);
        mouse->buttonDown(0);
        frame();
        mouse->buttonUp(0);
        frame(2);
    }
    // A window on the panel of the menu (the pause menu unless said) by its
    // name, or null.
    quarn::gui::Window* panelChild(const std::string& name) const { return panelChild(*menu, name); }
    static quarn::gui::Window* panelChild(const BaseMenu& of, const std::string& name)
    {
        return of.getPanel() ? dynamic_cast<quarn::gui::Window*>(of.getPanel()->findChild(name)) : nullptr;
    }
    // An event of the window, as the GUI hands it to a handler.
    template <class E> static E eventOf(quarn::gui::Window* window)
    {
        E event;
        event.setWindow(window);
        return event;
    }

    // A second of silence under the key.
    void addSound(const std::string& key)
    {
        quarn::core::RefPtr<quarn::audio::SampleBuffer> stream = new quarn::audio::SampleBuffer;
        quarn::audio::SampleFormat format;
        format.channels = 1;
        format.sampleRate = 1000;
        format.bitsPerSample = 8;
        format.bytesPerFrame = 1;
        const std::string frames(1000, '\x80');
        stream->setData(frames.data(), std::int32_t(frames.size()), format);
        audio->streams.emplace_back(key, stream.get());
        quarn::audio::SoundRefPtr sound = new quarn::audio::Sound;
        sound->setSourceStream(stream.get());
        resources.addResource(key, sound.get());
    }

    // A one-pixel picture under the key.
    quarn::graphics::Texture* addPicture(const std::string& key, std::array<unsigned char, 4> colour = {255, 255, 255, 255})
    {
        quarn::graphics::Image image(colour.data(), 1, 1, quarn::graphics::PixelFormat::RGBA8888);
        quarn::graphics::TextureRefPtr texture = quarn::graphics::Texture::loadFromBuffer(image, key, 0);
        resources.addResource(key, texture.get());
        return texture.get();
    }

    void bind(quarn::input::InputBinding* binding, quarn::input::InputDevice* device)
    {
        binding->setDevice(device);
        input->addInputBinding(binding);
    }

    settings::SettingsContainer* layer = nullptr;
    quarn::assets::providers::DefaultResourceProvider resources;
    quarn::assets::DirectoryProviderRefPtr shaders{
        new quarn::assets::DirectoryProvider(std::string(QUARN_SOURCE_DIR) + "/assets/shaders")};
    RecordingAudioDevice* audio = nullptr;
    quarn::input::GenericInputManager* input = nullptr;
    quarn::input::GenericKeyboard* keyboard = nullptr;
    quarn::input::GenericMouse* mouse = nullptr;
    quarn::pebblewick::Kernel frameLoop;
    StageManager* stages = nullptr;
    persistence::PlayerProfileRefPtr profile;
    RefPtr<Pellix> player;
    RecordingPellixState* restart = nullptr;
    BoardLevel* level = nullptr;
    BoardMenu* menu = nullptr;
    double time = 0.0;
};

} // namespace quarn::pebblewick::test
