/*
 * Checks the handlers that turn settings into audio, display, input, recording and render state. A
 * value comes in as a command line option or as a write to a registry layer; a handler that
 * listens to the registry takes it up, and the tests read it back from the handler, the registry
 * or a device. Most tests share a fixture with its own registry, so their settings do not meet.
 * Displays, input managers, audio devices and the stage control are process-wide instances, and
 * the tests that set them clear them before they end.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/pebblewick/settings/audiosettings.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/settings/inputsettings.h"
#include "apps/pebblewick/settings/nointelgraphicsrequirement.h"
#include "apps/pebblewick/settings/recordsettings.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/framework/optionparser.h"
#include "quarn/framework/requirementlist.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/uniform.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/x11/padinputmanager.h"
#include "tests/support/logcapture.h"

namespace {

using namespace quarn::pebblewick::settings;
using quarn::graphics::DisplayMode;

// A registry with the game's two lower layers and one handler listening.
class HandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: "options" lies above "defaults", and layers that tests push later lie
        // above both. The pointers are used after such pushes, so a layer has to stay where it is
        // while others are added.
        m_defaults = &registry.pushLayer("defaults");
        m_options = &registry.pushLayer("options");
    }

    // Building a handler on the registry does not make it listen; this does. Tests that leave it
    // out show what a handler does without hearing of changes.
    void listen(SettingsHandler& handler) { registry.addListener(&handler); }

    // Parses the arguments with the handler added as the game adds it.
    void parse(quarn::framework::OptionHandler& handler, std::vector<const char*> arguments)
    {
        quarn::framework::OptionParser parser;
        parser.addOptionHandler(&handler);
        quarn::framework::OptionMap options;
        parser.parseArgs(static_cast<int>(arguments.size()), arguments.data(), options);
    }

    // Handlers are locals of the test bodies, so the registry they were built on outlives them.
    SettingsRegistry registry;
    SettingsContainer* m_defaults = nullptr;
    SettingsContainer* m_options = nullptr;
};

TEST_F(HandlerTest, OptionDefaultsReachTheRegistryWhenTheHandlersAreAdded)
{
    AudioSettings audio(registry);
    DisplaySettings display(registry);
    RenderSettings render(registry);
    RecordSettings record(registry);
    for (SettingsHandler* handler : std::vector<SettingsHandler*>{&audio, &display, &render, &record})
        listen(*handler);
    quarn::framework::OptionParser parser;
    // parseArgs is never called here: adding a handler is enough to write its defaults. The
    // handlers have to listen before this line, or their getters would miss those writes.
    parser.addOptionHandler(&audio).addOptionHandler(&display).addOptionHandler(&render).addOptionHandler(&record);
    EXPECT_EQ(registry.getValue("audio.device"), "openal");
    EXPECT_EQ(registry.getValue("display.device"), "opengl");
    EXPECT_EQ(registry.getIntValue("display.fb"), 500);
    EXPECT_EQ(registry.getValue("renderer.script"), "uberrenderer.lua");
    EXPECT_EQ(audio.getDeviceName(), "openal");
    EXPECT_EQ(display.getDeviceName(), "opengl");
    EXPECT_EQ(record.getMode(), RecordSettings::RECORD_OFF);
    EXPECT_EQ(record.getFileName(), "record.sav");
}

TEST_F(HandlerTest, RecordOptionsSetTheModeAndFile)
{
    RecordSettings record(registry);
    listen(record);
    // Recording without a file name falls back to "record.sav".
    parse(record, {"--inputrec="});
    EXPECT_EQ(record.getMode(), RecordSettings::RECORD_RECORD);
    EXPECT_EQ(record.getFileName(), "record.sav");
    // A second option on the same handler replaces both the mode and the file of the first.
    parse(record, {"--inputplay=run.sav"});
    EXPECT_EQ(record.getMode(), RecordSettings::RECORD_PLAY);
    EXPECT_EQ(record.getFileName(), "run.sav");
    EXPECT_EQ(registry.getValue("record.play"), "run.sav");
}

TEST_F(HandlerTest, RendererOptionNamesTheScript)
{
    RenderSettings render(registry);
    // Three short names stand for scripts; any other text is taken as the script's own name. The
    // handler does not listen here, so the option alone writes the key.
    const std::pair<const char*, const char*> cases[] = {{"--renderer=simple", "simplelevelrenderer.lua"},
                                                         {"--renderer=complex", "complexlevelrenderer.lua"},
                                                         {"--renderer=uber", "uberrenderer.lua"},
                                                         {"--renderer=mine.lua", "mine.lua"}};
    for (const auto& [argument, script] : cases) {
        parse(render, {argument});
        EXPECT_EQ(registry.getValue("renderer.script"), script) << argument;
    }
}

TEST(VSyncModeTest, TextsGiveTheirModes)
{
    // Only "1", "true" and "yes" switch on and "auto" has a mode of its own. Everything else is
    // off, even "on".
    const std::pair<const char*, int> cases[] = {{"auto", 2}, {"1", 1}, {"true", 1}, {"yes", 1},
                                                 {"on", 0},   {"", 0},  {"0", 0}};
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(DisplaySettings::parseVSyncMode(text), mode) << text;
}

TEST_F(HandlerTest, AKeyReplacesOneValueAndRebuildsTheMode)
{
    DisplaySettings display(registry);
    listen(display);
    // Five separate writes, with the height first and the width last: each one has to keep what
    // the earlier ones set while the mode is built anew.
    registry.setValue("display.height", "300");
    registry.setValue("display.fullscreen", "true");
    registry.setValue("display.vsync", "auto");
    registry.setValue("display.fsaa", "1");
    registry.setValue("display.width", "800");
    const DisplayMode& mode = display.getDisplayMode();
    EXPECT_EQ(mode.width, 800u);
    EXPECT_EQ(mode.height, 300u);
    EXPECT_TRUE(mode.fullscreen);
    EXPECT_EQ(mode.vsync, DisplayMode::VSYNC_AUTO);
    // The single setting "display.fsaa" = 1 turns into one buffer with four samples.
    EXPECT_EQ(mode.getMultisampleBuffers(), 1);
    EXPECT_EQ(mode.getMultisampleSamples(), 4);
    // What the constructor sets comes back on every rebuild.
    const DisplayMode fresh(800, 300, true, DisplayMode::VSYNC_AUTO);
    EXPECT_EQ(mode.pixelFormat, fresh.pixelFormat);
    EXPECT_EQ(mode.depthBits, fresh.depthBits);
    EXPECT_EQ(mode.stencilBits, fresh.stencilBits);
}

TEST_F(HandlerTest, VSyncReachesAnOpenDisplayAtOnce)
{
    // Notes each mode the handler passes on, where the null display has nothing to show.
    struct VSyncDisplay : quarn::graphics::NullDisplay
    {
        void setVSync(std::uint8_t vsync) override { modes.push_back(vsync); }
        std::vector<int> modes;
    };
    DisplaySettings display(registry);
    listen(display);
    auto* device = new VSyncDisplay();
    quarn::graphics::Display::setInstance(device);
    registry.setValue("display.vsync", "1");
    // The setting is stored all the same, but a display that is not open is left alone.
    EXPECT_TRUE(device->modes.empty()) << "not open yet";
    device->open(DisplayMode(64, 64, false, 0));
    // Drops whatever open() itself may have set, so that the list holds just the two writes below.
    device->modes.clear();
    registry.setValue("display.vsync", "auto");
    registry.setValue("display.vsync", "no");
    // "auto" arrives as 2, and "no" is no true text and arrives as 0.
    EXPECT_EQ(device->modes, (std::vector<int>{2, 0}));
    // The display was handed over with setInstance and is let go here, not deleted by the test, so
    // that later tests find none left open.
    quarn::graphics::Display::destroyDisplay();
}

TEST_F(HandlerTest, DisplayOptionsWriteKeysAndTheMode)
{
    DisplaySettings display(registry);
    listen(display);
    // Flags without a value, such as "--vbo", read as true in the registry afterwards.
    parse(display, {"--width=1024", "--height=768", "--fullscreen", "--vsync=on", "--vbo"});
    EXPECT_EQ(registry.getValue("display.width"), "1024");
    EXPECT_TRUE(registry.getBoolValue("display.vbo"));
    EXPECT_EQ(display.getDisplayMode().width, 1024u);
    EXPECT_EQ(display.getDisplayMode().height, 768u);
    EXPECT_TRUE(display.getDisplayMode().fullscreen);
    EXPECT_EQ(display.getDisplayMode().vsync, DisplayMode::VSYNC_OFF) << "'on' is no true text";
}

TEST_F(HandlerTest, QualityPresetsGoIntoTheOptionsLayer)
{
    RenderSettings render(registry);
    listen(render);
    // A layer on top of "options" shows that the preset picks its layer by name: its values land
    // in "options" and not in the topmost layer.
    registry.pushLayer("commandline");
    registry.setValue("renderer.quality", "1");
    EXPECT_EQ(render.getQuality(), 1);
    // The handler was given nothing but the registry, so a write to "renderer.quality" is all it
    // takes to fill in the settings of preset 1.
    EXPECT_EQ(m_options->getValue("renderer.maxMipmapSize"), "262144");
    EXPECT_EQ(m_options->getValue("shadows.shadowMapSize"), "1024");
    EXPECT_FALSE(m_options->getBoolValue("renderer.fxaa"));
    EXPECT_TRUE(m_options->getBoolValue("renderer.particles"));
    EXPECT_FLOAT_EQ(registry.getFloatValue("hatch.anisotropy"), 1.0f);

    // The direct call names its layer itself. Preset 3 turns on what preset 1 had off, so values
    // left over from before would show.
    render.setQuality(3, *m_options);
    EXPECT_EQ(render.getQuality(), 3);
    EXPECT_TRUE(m_options->getBoolValue("renderer.fxaa"));
    EXPECT_TRUE(m_options->getBoolValue("renderer.dof"));
    EXPECT_EQ(m_options->getValue("renderer.maxMipmapSize"), "0");

    // Outside 1 to 3 nothing changes.
    registry.setValue("renderer.quality", "7");
    // With 7 the handler keeps preset 3 in full: neither its quality nor the values in the layer
    // move.
    EXPECT_EQ(render.getQuality(), 3);
    EXPECT_TRUE(m_options->getBoolValue("renderer.fxaa"));
}

// A stage whose renderer script records its calls, or fails like a missing
// script.
class ScriptedStage : public ControlledStage, public StageControl
{
public:
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string& script, const std::string& function, bool flag,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
        // Throws before anything is noted, so a failed call leaves no entry in calls.
        if (missing)
            throw std::runtime_error("Asset '" + script + "' not found");
        calls.push_back(function + (flag ? " on" : " off"));
    }
    ControlledStage* getActiveLevel() override { return this; }
    ControlledStage* getCurrentStage() override { return this; }

    bool missing = false;
    std::vector<std::string> calls;
};

TEST_F(HandlerTest, PresetsAndFxaaTellTheRendererScript)
{
    RenderSettings render(registry);
    listen(render);
    ScriptedStage stage;
    // From here on the handler reaches the stage through the process-wide instance, without being
    // passed one.
    StageControl::setInstance(&stage);
    registry.setValue("renderer.script", "uberrenderer.lua");
    // Preset 2 has FXAA and depth of field off. The first entry comes from the listener when the
    // key is written, the other two from applyQuality itself.
    render.applyQuality(m_options, 2);
    // The preset's own write of "renderer.fxaa" tells the current stage first.
    EXPECT_EQ(stage.calls, (std::vector<std::string>{"changeFXAASetting off", "changeFXAASetting off",
                                                     "changeDOFSetting off"}));

    // A missing script is logged; the setting is written all the same.
    stage.missing = true;
    quarn::test::LogCapture log;
    registry.setValue("renderer.quality", "3");
    // The exception must not leave setValue: the preset is applied to the end and the script's
    // name goes into the log.
    EXPECT_EQ(render.getQuality(), 3);
    EXPECT_TRUE(registry.getBoolValue("renderer.fxaa"));
    EXPECT_NE(log.text().find("uberrenderer.lua"), std::string::npos);
    // The stage is a local, and the instance would point at a dead object after the test. The
    // checks above are EXPECTs, which go on after a failure, so this line is reached.
    StageControl::setInstance(nullptr);
}

TEST_F(HandlerTest, TheBrightnessUniformFollowsTheSetting)
{
    RenderSettings render(registry);
    listen(render);
    // Made before the setting changes and not made again, so the uniform has to read the handler's
    // current value each time it is asked.
    quarn::graphics::UniformRefPtr uniform(render.createBrightnessUniform());
    EXPECT_EQ(uniform->getName(), "brightness");
    EXPECT_EQ(uniform->getType(), quarn::graphics::Uniform::TYPE_FLOAT);
    registry.setValue("renderer.brightness", "0.25");
    // The value comes as an untyped pointer; the cast rests on the TYPE_FLOAT checked above.
    EXPECT_FLOAT_EQ(*static_cast<const float*>(uniform->getValue(nullptr)), 0.25f);
}

TEST_F(HandlerTest, VolumesAreKeptInTheOptionsLayer)
{
    AudioSettings audio(registry);
    // The level's layer is on top, but volumes are the player's choice and have to outlast it, so
    // they go into "options". The handler does not listen here, and its getters still give the new
    // volumes.
    registry.pushLayer("level");
    audio.setMusicVolume(0.5f);
    audio.setSoundVolume(0.75f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.getSoundVolume(), 0.75f);
    EXPECT_TRUE(m_options->hasValue("audio.volumeMusic"));
    EXPECT_FALSE(registry.findLayer("level")->hasValue("audio.volumeMusic"));
}

TEST(DeviceNameTest, NamesMapToTypes)
{
    // Short names become full type names, and a name that is not known passes through unchanged,
    // as "opengl" and "quarn::my::Manager" do. Nothing is created here, so types of other
    // platforms can be named as well.
    EXPECT_EQ(DisplaySettings::displayTypeName("null"), "quarn::graphics::NullDisplay");
    EXPECT_EQ(DisplaySettings::displayTypeName("x11"), "quarn::opengl::x11::X11OpenGLDisplay");
    EXPECT_EQ(DisplaySettings::displayTypeName("direct3d"), "quarn::directx::DirectX9Display");
    EXPECT_EQ(DisplaySettings::displayTypeName("opengl"), "opengl");
    EXPECT_EQ(InputSettings::managerTypeName(""), "quarn::xinput::Win32XInputInputManager");
    EXPECT_EQ(InputSettings::managerTypeName("null"), "quarn::input::NullInputManager");
    EXPECT_EQ(InputSettings::managerTypeName("quarn::my::Manager"), "quarn::my::Manager");
}

TEST_F(HandlerTest, DevicesAreMadeByName)
{
    AudioSettings audio(registry);
    DisplaySettings display(registry);
    InputSettings input(registry);
    for (SettingsHandler* handler : std::vector<SettingsHandler*>{&audio, &display, &input})
        listen(*handler);
    registry.setValue("audio.device", "null");
    registry.setValue("display.device", "null");
    registry.setValue("input.manager", "null");
    // The casts check the kind of object, which a mere test for null would not. The tests do not
    // delete the devices; the calls at the end let them go.
    EXPECT_NE(dynamic_cast<quarn::audio::NullAudioDevice*>(audio.createAudioDevice()), nullptr);
    EXPECT_NE(dynamic_cast<quarn::graphics::NullDisplay*>(display.createDisplay()), nullptr);
    EXPECT_NE(dynamic_cast<quarn::input::NullInputManager*>(input.createInputManager()), nullptr);

    // A reflected type of another kind is refused before it is made.
    registry.setValue("audio.device", "quarn::graphics::NullDisplay");
    // The type exists and can be made by name, yet it is no audio device. The name alone is not
    // enough, the kind has to fit as well.
    EXPECT_THROW(audio.createAudioDevice(), quarn::core::Exception);
    registry.setValue("display.device", "quarn::audio::NullAudioDevice");
    EXPECT_THROW(display.createDisplay(), quarn::core::Exception);
    // The pad-only manager by the name the settings know it by.
    registry.setValue("input.manager", "quarn::xinput::XInputInputManager");
    EXPECT_NE(dynamic_cast<quarn::input::x11::PadInputManager*>(input.createInputManager()), nullptr);
    // The instance just made has no keyboard or mouse side to it, which tells it apart from the
    // default manager below.
    EXPECT_EQ(dynamic_cast<quarn::input::x11::X11InputManager*>(&quarn::input::InputManager::instance()), nullptr);
    // The default keeps the keyboard and the mouse beside the pads.
    for (const char* name : {"", "xinput", "quarn::xinput::Win32XInputInputManager"}) {
        // The empty name, the short one and the full one all have to lead to the same manager.
        registry.setValue("input.manager", name);
        EXPECT_NE(dynamic_cast<quarn::input::x11::X11PadInputManager*>(input.createInputManager()), nullptr)
            << name;
    }

    registry.setValue("input.manager", "quarn::audio::NullAudioDevice");
    EXPECT_THROW(input.createInputManager(), quarn::core::Exception);
    registry.setValue("input.manager", "quarn::nowhere::Manager");
    // A name without any type behind it ends in the same exception as a type of the wrong kind.
    EXPECT_THROW(input.createInputManager(), quarn::core::Exception);

    // All three kinds of device were created above and are process-wide, so each is taken down
    // here for the tests that follow.
    quarn::input::InputManager::destroyInputManager();
    quarn::graphics::Display::destroyDisplay();
    quarn::audio::AudioDevice::destroyAudioDevice();
}

TEST_F(HandlerTest, NullDisplayNeedsOnlyTheCgRuntime)
{
    DisplaySettings display(registry);
    quarn::graphics::NullDisplay nullDisplay;
    quarn::framework::RequirementList list;
    // Which requirements go into the list depends on the display handed in; the null display adds
    // one.
    display.addRequirements(nullDisplay, list);
    EXPECT_EQ(list.size(), 1u);
    std::ostringstream messages;
    EXPECT_TRUE(list.check(messages));
    // Requirements that are met write nothing, so a user sees text only when something is wanting.
    EXPECT_EQ(messages.str(), "");
}

// Changes the vendor and leaves the null display's other capabilities as they are. Beside the
// plain NullDisplay of the test below, the vendor is then the one thing that can make the
// requirement refuse.
class IntelDisplay : public quarn::graphics::NullDisplay
{
protected:
    quarn::graphics::DisplayCaps* queryCapabilities() override
    {
        quarn::graphics::DisplayCaps* caps = NullDisplay::queryCapabilities();
        caps->vendor = quarn::graphics::DisplayCaps::VENDOR_INTEL;
        return caps;
    }
};

TEST(NoIntelGraphicsRequirementTest, RefusesIntelInTheUsersLanguage)
{
    quarn::graphics::NullDisplay other;
    std::ostringstream none;
    EXPECT_TRUE(NoIntelGraphicsRequirement(other).check(none, 2));
    EXPECT_EQ(none.str(), "");

    IntelDisplay intel;
    // Language 2 gets the German text; 0 and 1 both get the English one.
    const std::pair<int, const char*> cases[] = {
        {2, "Grafikkarten von Intel werden von diesem Spiel leider nicht unterstuetzt."},
        {0, "Intel graphics chips are not supported by this game."},
        {1, "Intel graphics chips are not supported by this game."}};
    for (const auto& [language, start] : cases) {
        std::ostringstream out;
        EXPECT_FALSE(NoIntelGraphicsRequirement(intel).check(out, language));
        // rfind from position 0 can match only at the very start, so this is a test for a prefix
        // and lets more text follow.
        EXPECT_EQ(out.str().rfind(start, 0), 0u) << language;
    }
}

} // namespace
