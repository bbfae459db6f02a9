#pragma once

#include <string>

#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/settings/settingshandler.h"
#include "quarn/framework/optionhandler.h"

namespace quarn::graphics {
class Uniform;
}

namespace quarn::pebblewick::settings {

class SettingsContainer;
class SettingsRegistry;

// The level renderer script ("renderer.script", option "renderer"), the
// quality presets, the brightness uniform and the render targets the game's
// passes share.
class RenderSettings : public quarn::framework::OptionHandler, public SettingsHandler
{
public:
    static constexpr const char* UBER_RENDERER = "uberrenderer.lua";

    explicit RenderSettings(SettingsRegistry& registry) : m_registry(registry) {}

    void declareOptions(quarn::framework::OptionParser& parser) override;
    void handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap& options) override;
    void settingChanged(const std::string& key, const std::string& value) override;

    // "renderer.quality" into the layer; the preset follows through the
    // registry's handlers.
    void setQuality(int quality, SettingsContainer& layer);
    // Writes the preset of quality 1 to 3 into the layer (the top layer when
    // null) and tells the level's renderer script; other numbers change
    // nothing.
    void applyQuality(SettingsContainer* layer, int quality);
    // A new uniform bound to the brightness member.
    quarn::graphics::Uniform* createBrightnessUniform() const;

    int getQuality() const { return m_quality; }
    float getBrightness() const { return m_brightness; }
    renderer::RenderTargetManager& getRenderTargets() { return m_renderTargets; }

private:
    void writeBool(SettingsContainer* layer, const std::string& key, bool value);
    void writeInt(SettingsContainer* layer, const std::string& key, int value);
    void writeFloat(SettingsContainer* layer, const std::string& key, float value);
    // A failing or missing script is logged: a setting written from a menu
    // or a file must not fail because of it.
    void tellRendererScript(bool activeLevelOnly, const char* function, bool flag);

    SettingsRegistry& m_registry;
    renderer::RenderTargetManager m_renderTargets;
    int m_quality = 3;
    float m_brightness = 0.0f;
};

} // namespace quarn::pebblewick::settings
