/*
 * Turns the "input" option into the "input.manager" setting and builds the manager which that
 * setting names. A parsed option is written to the member and to the registry; a setting changed
 * elsewhere reaches settingChanged, which updates the member alone. createInputManager reads only
 * the member, so the name has to be in place before the call, and a later change does not replace
 * a manager already made.
 */
#include "apps/pebblewick/settings/inputsettings.h"

#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"
#include "quarn/framework/optionparser.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/x11/padinputmanager.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::pebblewick::settings {

namespace {

using quarn::input::InputManager;
using quarn::input::x11::X11PadInputManager;

// The keyboard and mouse of the display's window, every pad through evdev;
// the display hands its window's events on.
InputManager* createPadManager()
{
    quarn::opengl::x11::X11OpenGLDisplay* display = quarn::opengl::x11::X11OpenGLDisplay::getLiveDisplay();
    // The window has to exist first: without a live display or a window handle, the manager is
    // created without the display's help.
    if (!display || !display->getWindowHandle())
        return X11PadInputManager::create();
    return InputManager::setInstance(display->createInputManager());
}

} // namespace

void InputSettings::declareOptions(quarn::framework::OptionParser& parser)
{
    parser.addStringOption("input", "Input manager: xinput (the default: keyboard, mouse and evdev game pads), x11 "
                                    "(keyboard and mouse) or null for none");
}

void InputSettings::handleOption(const char* name, int, const void* value, quarn::framework::OptionMap&)
{
    // Checked before the cast below: value is untyped, and only for this option is it read as a
    // pointer to a C string pointer.
    if (std::string(name) != "input")
        return;
    m_managerName = *static_cast<const char* const*>(value);
    // The registry drops the write while it has no layer; the member set above keeps the name even
    // then.
    m_registry.setValue("input.manager", m_managerName);
}

void InputSettings::settingChanged(const std::string& key, const std::string& value)
{
    if (key == "input.manager")
        m_managerName = value;
}

std::string InputSettings::managerTypeName(const std::string& managerName)
{
    struct Entry
    {
        const char* name;
        const char* type;
    };
    static const Entry NAMES[] = {{"directx", "quarn::directx::DirectX9InputManager"},
                                  {"sdl", "quarn::sdl::SDLInputManager"},
                                  {"sfml", "quarn::sfml::SFMLInputManager"},
                                  {"glfw", "quarn::glfw::GLFWInputManager"},
                                  {"null", "quarn::input::NullInputManager"},
                                  {"x11", "quarn::input::x11::X11InputManager"},
                                  {"xinput", "quarn::xinput::Win32XInputInputManager"}};
    // The default goes through the table like a written name: "" becomes "xinput", then
    // "quarn::xinput::Win32XInputInputManager", which createInputManager hands to
    // createPadManager.
    const std::string name = managerName.empty() ? "xinput" : managerName;
    for (const Entry& entry : NAMES)
        if (name == entry.name)
            return entry.type;
    // A name outside the table passes through unchanged, so a setting may also hold a full type
    // name.
    return name;
}

InputManager* InputSettings::createInputManager()
{
    const std::string typeName = managerTypeName(m_managerName);
    QUARN_LOG(LOG_INFO) << "Creating input manager: " << typeName << std::endl;
    // The pads alone: no keyboard and no mouse.
    if (typeName == "quarn::xinput::XInputInputManager")
        return quarn::input::x11::PadInputManager::create();
    if (typeName == "quarn::xinput::Win32XInputInputManager")
        return createPadManager();
    if (typeName == "quarn::input::NullInputManager")
        return InputManager::setInstance(new quarn::input::NullInputManager());
    // The remaining types are made by name, "x11" for one, which arrives as
    // "quarn::input::x11::X11InputManager".
    return InputManager::createInputManager(typeName.c_str());
}

} // namespace quarn::pebblewick::settings
