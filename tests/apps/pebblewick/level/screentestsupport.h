#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/loadingscreen.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/baseinputcontroller.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "quarn/input/inputmessages.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::test {

// The x, y and z of a vector.
inline std::vector<float> xyz(const quarn::math::Vector& v)
{
    return {v.x, v.y, v.z};
}

// A null display that records the vertical sync modes it is given.
class VSyncDisplay : public quarn::graphics::NullDisplay
{
public:
    void setVSync(std::uint8_t vsync) override { vsyncModes.push_back(vsync); }
    std::vector<int> vsyncModes;
};

// A level whose loading is scripted: each load step takes the next pending
// count and a count of 0 finishes loading. Nothing else is built.
class ScriptedLevel : public Level
{
public:
    ScriptedLevel(const std::string& name, std::vector<std::int32_t> pending)
        : Level(name, ""), m_pending(std::move(pending))
    {
    }
    void init() override { setState(STAGE_INITALIZING); }
    void deinit() override { setState(STAGE_INACTIVE); }
    void loadStep() override
    {
        pending = m_next < m_pending.size() ? m_pending[m_next++] : 0;
        if (pending == 0)
            finishLoading();
    }
    void finishLoading() override { setState(STAGE_LOADINGCOMPLETE); }
    void update(double time, double step) override
    {
        ++updates;
        Stage::update(time, step);
    }
    int updates = 0;
    std::int32_t pending = 0;

private:
    std::vector<std::int32_t> m_pending;
    std::size_t m_next = 0;
};

// The loading screen of a scripted level, counting what that level has
// pending.
class ScriptedLoadingScreen : public LoadingScreen
{
public:
    explicit ScriptedLoadingScreen(ScriptedLevel* level) : LoadingScreen(level), m_level(level) {}

protected:
    std::int32_t pendingResources() const override { return m_level->pending; }

private:
    ScriptedLevel* m_level;
};

// An opened display of the size, a stage manager, a settings layer of the
// test's own and a resource provider for the pictures the screens look up.
class ScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = new VSyncDisplay;
        quarn::graphics::Display::setInstance(display);
        openDisplay(1920, 1080);
        settings = &registry().pushLayer("screentest");
        quarn::assets::ResourceManager::instance().registerProvider(&textures);
    }
    void TearDown() override
    {
        manager.clearStages();
        quarn::assets::ResourceManager::instance().unregisterProvider(&textures);
        textures.clear();
        registry().popLayer("screentest");
        quarn::graphics::Display::destroyDisplay();
    }

    void openDisplay(std::uint32_t width, std::uint32_t height)
    {
        if (display->isOpen())
            display->close();
        display->open(quarn::graphics::DisplayMode(width, height, false, 0));
    }
    // A fresh layer of the test's own.
    void resetSettings()
    {
        registry().popLayer("screentest");
        settings = &registry().pushLayer("screentest");
    }
    static settings::SettingsRegistry& registry() { return kernel::Settings::registryMutable(); }

    // A texture of the size registered under the key.
    quarn::graphics::Texture* addTexture(const std::string& key, std::int32_t width = 4, std::int32_t height = 4)
    {
        quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
        texture->create(width, height, quarn::graphics::PixelFormat::RGBA8888, 0);
        textures.addResource(key, texture.get());
        return texture.get();
    }

    // The texts of the stage's scene root, in the order they were added.
    static std::vector<std::u16string> texts(const Stage& stage)
    {
        std::vector<std::u16string> found;
        for (const quarn::objects::NodeRefPtr& child : stage.getScene()->getChildren())
            if (const auto* text = dynamic_cast<const quarn::gui::GuiText*>(child->getVisual()))
                found.push_back(text->getText());
        return found;
    }

    StageManager manager;
    VSyncDisplay* display = nullptr;
    settings::SettingsContainer* settings = nullptr;
    quarn::assets::providers::DefaultResourceProvider textures;
};


// Hands a message of the named type to a controller, as the input manager
// would post it.
inline void sendMessage(BaseInputController& controller, const std::string& type)
{
    quarn::logic::message::MessageTypeRefPtr messageType(new quarn::logic::message::MessageType(1, type));
    quarn::input::KeyboardMessage message(messageType.get(), quarn::input::KeyState());
    controller.handleMessage(&message);
}

// The screen's own controller, the one with the level screens' identifier.
inline BaseInputController* screenController(const Stage& screen)
{
    for (const BaseInputControllerRefPtr& controller : screen.getInputControllers())
        if (controller->getIdentifier() == 4)
            return controller.get();
    return nullptr;
}

} // namespace quarn::pebblewick::test
