/*
 * Applies renderer settings: it picks the level renderer script, expands a quality number into a
 * preset of single settings and keeps the brightness for a uniform. The work hangs on the
 * registry's notifications: setQuality only writes "renderer.quality", and settingChanged then
 * calls applyQuality, whose own writes can come back to settingChanged in turn. Changes to FXAA
 * and depth of field are also passed to the running stage's renderer script, if there is one.
 */
#include "apps/pebblewick/settings/rendersettings.h"

#include <cstdlib>
#include <exception>

#include "apps/pebblewick/settings/brightnessuniform.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/core/logger.h"
#include "quarn/framework/optionparser.h"

namespace quarn::pebblewick::settings {

namespace {

struct Preset
{
    const char* description;
    bool fxaa;
    bool dof;
    bool vegetation;
    bool particles;
    int maxMipmapSize;
    int shadowMapSize;
    float anisotropy;
};

// The order is the quality number: applyQuality reads row quality - 1, so quality 1 is "ultra
// crappy" and 3 is "normal". A new row also needs the range check there widened.
const Preset PRESETS[] = {{"ultra crappy", false, false, false, true, 262144, 1024, 1.0f},
                          {"crappy", false, false, true, true, 0, 2048, 4.0f},
                          {"normal", true, true, true, true, 0, 2048, 4.0f}};

} // namespace

void RenderSettings::declareOptions(quarn::framework::OptionParser& parser)
{
    parser.addStringOptionWithDefault("renderer", "uber", "Renderer script: uber (the default), simple, complex or a "
                                                          "script file name");
}

void RenderSettings::handleOption(const char* name, int, const void* value, quarn::framework::OptionMap&)
{
    if (std::string(name) != "renderer")
        return;
    // Only the three short names are translated; other text is taken as a script file name.
    std::string script = *static_cast<const char* const*>(value);
    if (script == "simple")
        script = "simplelevelrenderer.lua";
    else if (script == "complex")
        script = "complexlevelrenderer.lua";
    else if (script == "uber")
        script = UBER_RENDERER;
    m_registry.setValue("renderer.script", script);
}

void RenderSettings::settingChanged(const std::string& key, const std::string& value)
{
    // Text that is no number reads as 0 through atof. For the quality, the preset goes to the
    // layer named "options", or to the top layer when findLayer returns null.
    if (key == "renderer.brightness")
        m_brightness = static_cast<float>(std::atof(value.c_str()));
    else if (key == "renderer.quality" && !value.empty())
        applyQuality(m_registry.findLayer("options"), std::atoi(value.c_str()));
    else if (key == "renderer.fxaa")
        tellRendererScript(false, "changeFXAASetting", SettingsContainer::isTrue(value));
}

void RenderSettings::setQuality(int quality, SettingsContainer& layer)
{
    // Writing the number the layer already holds is no change, so the preset is not applied again
    // and single settings altered since then stay.
    layer.setIntValue("renderer.quality", quality);
}

void RenderSettings::applyQuality(SettingsContainer* layer, int quality)
{
    // Guards the array index below. Text such as "high" arrives as 0 from atoi and ends here,
    // leaving m_quality as it was.
    if (quality < 1 || quality > 3)
        return;
    const Preset& preset = PRESETS[quality - 1];
    QUARN_LOG(LOG_INFO) << "Setting render quality to " << preset.description << std::endl;
    writeBool(layer, "renderer.fxaa", preset.fxaa);
    writeBool(layer, "renderer.dof", preset.dof);
    writeBool(layer, "renderer.vegetation", preset.vegetation);
    writeBool(layer, "renderer.particles", preset.particles);
    writeInt(layer, "renderer.maxMipmapSize", preset.maxMipmapSize);
    writeInt(layer, "shadows.shadowMapSize", preset.shadowMapSize);
    writeFloat(layer, "hatch.anisotropy", preset.anisotropy);
    // The functions called here belong to the uber renderer's file, so another script in force is
    // not told.
    if (m_registry.getValue("renderer.script") == UBER_RENDERER) {
        tellRendererScript(true, "changeFXAASetting", preset.fxaa);
        tellRendererScript(true, "changeDOFSetting", preset.dof);
    }
    m_quality = quality;
}

quarn::graphics::Uniform* RenderSettings::createBrightnessUniform() const
{
    // The uniform gets the member's address, not its value, so this object must stay in place
    // while the uniform may still read it.
    return new BrightnessUniform(&m_brightness);
}

void RenderSettings::writeBool(SettingsContainer* layer, const std::string& key, bool value)
{
    if (layer)
        layer->setBoolValue(key, value);
    else
        m_registry.setBoolValue(key, value);
}

void RenderSettings::writeInt(SettingsContainer* layer, const std::string& key, int value)
{
    if (layer)
        layer->setIntValue(key, value);
    else
        m_registry.setIntValue(key, value);
}

void RenderSettings::writeFloat(SettingsContainer* layer, const std::string& key, float value)
{
    if (layer) {
        layer->setFloatValue(key, value);
        return;
    }
    // The registry has no float setter. The scratch layer turns the number into the same text a
    // real layer would store, 4.0f into "4", and having no listener it tells nobody.
    SettingsContainer scratch;
    scratch.setFloatValue(key, value);
    m_registry.setValue(key, scratch.getValue(key));
}

void RenderSettings::tellRendererScript(bool activeLevelOnly, const char* function, bool flag)
{
    StageControl* stages = StageControl::instance();
    // Settings can change while no stage exists; there is then no script to tell, and the call
    // ends quietly.
    if (!stages)
        return;
    ControlledStage* stage = activeLevelOnly ? stages->getActiveLevel() : stages->getCurrentStage();
    if (!stage)
        return;
    try {
        stage->callRendererFunction(UBER_RENDERER, function, flag, m_renderTargets);
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << "Couldn't call " << function << " of " << UBER_RENDERER << ": " << error.what()
                             << std::endl;
    }
}

} // namespace quarn::pebblewick::settings
