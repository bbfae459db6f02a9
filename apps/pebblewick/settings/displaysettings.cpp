/*
 * Keeps the display's name and mode in step with the settings, and creates the display from them.
 * Options are written to the registry as text, and both they and later registry changes end in
 * rebuildMode, which is where the mode is assembled. Creating the display uses the name alone; the
 * mode is there for whoever opens it. Except for vertical sync, a change does not reach a display
 * that is already open.
 */
#include "apps/pebblewick/settings/displaysettings.h"

#include <cstdlib>
#include <cstring>

#include "apps/pebblewick/settings/nointelgraphicsrequirement.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"
#include "quarn/framework/optionparser.h"
#include "quarn/framework/requirementlist.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/cg/cgversionrequirement.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/opengldriverrequirement.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::pebblewick::settings {

namespace {

// Two names that belong together. OPTION_KEYS pairs an option with its registry key;
// displayTypeName uses the same struct to pair a device name with a type name.
struct OptionKey
{
    const char* option;
    const char* key;
};

// An option missing from this table is silently ignored by handleOption, so a new entry in
// declareOptions needs a row here too.
const OptionKey OPTION_KEYS[] = {{"display", "display.device"},  {"width", "display.width"},
                                 {"height", "display.height"},   {"fsaa", "display.fsaa"},
                                 {"fullscreen", "display.fullscreen"}, {"vsync", "display.vsync"},
                                 {"fb", "display.fb"},           {"dsmg", "display.driverSideMipmaps"},
                                 {"vbo", "display.vbo"}};

// The option's value as registry text.
std::string optionText(int type, const void* value)
{
    // The type decides what the untyped pointer refers to: a bool becomes "true" or "false", an
    // int such as 500 becomes "500", and anything else is read as the address of a C string
    // pointer.
    switch (type) {
    case quarn::framework::OptionParser::OPTION_BOOL: return *static_cast<const bool*>(value) ? "true" : "false";
    case quarn::framework::OptionParser::OPTION_INT: return std::to_string(*static_cast<const int*>(value));
    default: return *static_cast<const char* const*>(value);
    }
}

} // namespace

void DisplaySettings::declareOptions(quarn::framework::OptionParser& parser)
{
    parser.addStringOptionWithDefault("display", "opengl", "Display device: opengl (the default) or x11, both a GLX "
                                                           "window, or null for none")
        .addIntOption("width", "Window width in pixels")
        .addIntOption("height", "Window height in pixels")
        .addBoolOption("fsaa", "Multisampling with 4 samples")
        .addBoolOption("fullscreen", "Full screen")
        .addStringOption("vsync", "Vertical sync: auto, on (1, true or yes) or off (anything else)")
        .addIntOptionWithDefault("fb", 500, "Frame budget, open to scripts (default 500)")
        .addBoolOption("dsmg", "Mipmaps made by the graphics driver")
        .addBoolOption("vbo", "Vertex buffer objects");
}

void DisplaySettings::handleOption(const char* name, int type, const void* value, quarn::framework::OptionMap&)
{
    for (const OptionKey& entry : OPTION_KEYS) {
        if (std::strcmp(name, entry.option) != 0)
            continue;
        const std::string text = optionText(type, value);
        if (std::strcmp(name, "display") == 0)
            m_deviceName = text;
        m_registry.setValue(entry.key, text);
        // Called directly, so the mode is right even when no change notification reaches this
        // object; if one does, the second rebuild gives the same mode.
        rebuildMode(entry.key, text);
        return;
    }
}

void DisplaySettings::settingChanged(const std::string& key, const std::string& value)
{
    if (key == "display.device") {
        m_deviceName = value;
    } else if (key == "display.vsync") {
        // Vertical sync can be switched on an open display, so it is applied at once. With no
        // display open, the rebuild below still records it for the next opening.
        std::uint8_t vsync = parseVSyncMode(value);
        if (quarn::graphics::Display::isDisplayOpen())
            quarn::graphics::Display::instance().setVSync(vsync);
    }
    // Runs for every key; one that is not part of the mode rebuilds it with the same values.
    rebuildMode(key, value);
}

void DisplaySettings::rebuildMode(const std::string& key, const std::string& value)
{
    std::uint32_t width = m_displayMode.width;
    std::uint32_t height = m_displayMode.height;
    bool fullscreen = m_displayMode.fullscreen;
    std::uint8_t vsync = m_displayMode.vsync;
    // Read back from the old mode, because the new one starts without the multisampling values;
    // otherwise a change of width would lose them.
    bool multisampling = m_displayMode.multisampleBuffers > 0;
    // Text that does not start with a number gives 0.
    if (key == "display.width")
        width = static_cast<std::uint32_t>(std::atoi(value.c_str()));
    else if (key == "display.height")
        height = static_cast<std::uint32_t>(std::atoi(value.c_str()));
    else if (key == "display.fullscreen")
        fullscreen = SettingsContainer::isTrue(value);
    else if (key == "display.fsaa")
        multisampling = SettingsContainer::isTrue(value);
    else if (key == "display.vsync")
        vsync = parseVSyncMode(value);
    // For example, with 1280 by 720 and multisampling on, "display.width" set to "1920" gives 1920
    // by 720, and the block below puts back 1 buffer with 4 samples.
    m_displayMode = quarn::graphics::DisplayMode(width, height, fullscreen, vsync);
    if (multisampling) {
        m_displayMode.setMultisampleBuffers(1);
        m_displayMode.setMultisampleSamples(4);
    }
}

std::uint8_t DisplaySettings::parseVSyncMode(const std::string& text)
{
    // Tested first, since isTrue can answer just on or off and would leave no way to reach the
    // automatic mode.
    if (text == "auto")
        return quarn::graphics::DisplayMode::VSYNC_AUTO;
    return SettingsContainer::isTrue(text) ? quarn::graphics::DisplayMode::VSYNC_ON
                                           : quarn::graphics::DisplayMode::VSYNC_OFF;
}

// A name not in the table comes back unchanged, so a full type name can be configured directly.
// "opengl" also passes through this way and is dealt with in createDisplay.
std::string DisplaySettings::displayTypeName(const std::string& deviceName)
{
    static const OptionKey NAMES[] = {{"directx9", "quarn::directx::DirectX9Display"},
                                      {"directx", "quarn::directx::DirectX9Display"},
                                      {"direct3d9", "quarn::directx::DirectX9Display"},
                                      {"direct3d", "quarn::directx::DirectX9Display"},
                                      {"glfw", "quarn::glfw::GLFWDisplay"},
                                      {"sfml", "quarn::sfml::SFMLDisplay"},
                                      {"null", "quarn::graphics::NullDisplay"},
                                      {"sdl", "quarn::sdl::SDLDisplay"},
                                      {"x11", "quarn::opengl::x11::X11OpenGLDisplay"}};
    for (const OptionKey& entry : NAMES)
        if (deviceName == entry.option)
            return entry.key;
    return deviceName;
}

quarn::graphics::Display* DisplaySettings::createDisplay()
{
    const std::string typeName = displayTypeName(m_deviceName);
    // Compared after the translation, which leaves "opengl" as it is; "x11" has become a full type
    // name by now and takes the general path below.
    if (typeName == "opengl") {
        QUARN_LOG(LOG_INFO) << "Creating display device: X11OpenGLDisplay" << std::endl;
        return quarn::opengl::x11::createX11OpenGLDisplay();
    }
    QUARN_LOG(LOG_INFO) << "Creating display device: " << typeName << std::endl;
    return quarn::graphics::Display::createDisplay(typeName.c_str());
}

// Compares width and height alone, so full screen, vertical sync and multisampling have no say. A
// display that lists no modes gives false.
bool DisplaySettings::isModeAvailable(quarn::graphics::Display& display)
{
    for (const quarn::graphics::DisplayMode& mode : display.getDisplayModes())
        if (mode.width == m_displayMode.width && mode.height == m_displayMode.height)
            return true;
    return false;
}

// Fills the list according to the kind of display: one that is not an OpenGLDisplay, such as the
// null display, gets just the Cg requirement.
void DisplaySettings::addRequirements(quarn::graphics::Display& display, quarn::framework::RequirementList& list)
{
    // The list owns each requirement from the moment it is added.
    if (dynamic_cast<quarn::opengl::OpenGLDisplay*>(&display)) {
        list.add(new NoIntelGraphicsRequirement(display));
        list.add(new quarn::opengl::OpenGLDriverRequirement());
        list.add(new quarn::opengl::OpenGLExtensionRequirement("EXT_framebuffer_object"));
        list.add(new quarn::opengl::OpenGLExtensionRequirement("EXT_texture_compression_s3tc"));
        auto* shadow = new quarn::opengl::OpenGLExtensionRequirement("ARB_fragment_program_shadow");
        // Made optional before it is added, while the pointer still belongs to this function.
        shadow->setOptional(true);
        list.add(shadow);
    }
    // Outside the condition, so it is added for every display, and as optional.
    auto* cg = new quarn::cg::CgVersionRequirement(220);
    cg->setOptional(true);
    list.add(cg);
}

} // namespace quarn::pebblewick::settings
