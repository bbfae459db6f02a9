/*
 * Opens the game's display and ties it to the kernel. The settings registry is the shared state:
 * initImpl and fixDisplayMode write their corrections there, and DisplaySettings gives the mode
 * back for the opening. The mode must be fixed after the display is created, which can then be
 * asked for its modes, and before it is opened. The requirement check comes last and decides
 * whether initImpl succeeds; shutdownImpl takes back the hook, the kernel's display and the open
 * display.
 */
#include "apps/pebblewick/kernel/graphics.h"

#include <cfenv>
#include <sstream>

#include "apps/pebblewick/kernel/devicekerneldisplay.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/framework/requirementlist.h"
#include "quarn/graphics/display.h"
#include "quarn/opengl/opengldisplay.h"

namespace quarn::pebblewick::kernel {

namespace {

using quarn::graphics::Display;
using quarn::graphics::DisplayMode;

// Logs the new size and does nothing else with it.
class ViewportAdapter : public quarn::graphics::DisplayListener
{
public:
    void resized(std::uint32_t width, std::uint32_t height) override
    {
        QUARN_LOG(LOG_INFO) << "Display resized to " << width << "x" << height << std::endl;
    }
};

// Never destroyed: it stays registered with the display, which may outlive
// every static of this file.
ViewportAdapter& viewportAdapter()
{
    static ViewportAdapter* adapter = new ViewportAdapter();
    return *adapter;
}

// Lives as long as the process, so a second initImpl does not ask the player again: once done is
// set, checkDisplayRequirements answers true without looking. nonInteractive keeps the mode flag
// as it was when the check ran.
struct RequirementCheck
{
    bool done = false;
    bool nonInteractive = false;
};

RequirementCheck& requirementCheck()
{
    static RequirementCheck check;
    return check;
}

bool equalModes(const DisplayMode& a, const DisplayMode& b)
{
    return a.equivalent(b);
}

} // namespace

void Graphics::fixDisplayMode(Display& display)
{
    settings::DisplaySettings& displaySettings = Settings::instance().getDisplaySettings();
    settings::SettingsRegistry& registry = Settings::registryMutable();
    // A copy, so that the registry changes below leave it as it was for the comparison at the end.
    DisplayMode mode = displaySettings.getDisplayMode();
    // A windowed mode is not held against the display's list. An unavailable full-screen mode
    // takes width and height from the first mode listed, and an empty list ends the start with an
    // exception.
    if (mode.fullscreen && !displaySettings.isModeAvailable(display)) {
        const std::vector<DisplayMode>& modes = display.getDisplayModes();
        if (modes.empty())
            throw core::Exception("Can't find a valid video mode!", QUARN_FILE, __LINE__,
                                  "quarn::pebblewick::kernel::Graphics::initImpl");
        registry.setIntValue("display.width", static_cast<int>(modes.front().width));
        registry.setIntValue("display.height", static_cast<int>(modes.front().height));
        mode = displaySettings.getDisplayMode();
    }
    // Reached for windowed modes too. Each side is judged by itself: 320x0 becomes 320x480,
    // because 320 lies within 16 to 640 and 0 is below 16, while 1024x0 becomes 640x480. A mode
    // with both sides set and a valid pixel format, such as 1920x1080, is left alone.
    if (mode.width == 0 || mode.height == 0 || !mode.pixelFormat.isValid()) {
        if (mode.width < 16 || mode.width > 640)
            registry.setIntValue("display.width", 640);
        if (mode.height < 16 || mode.height > 480)
            registry.setIntValue("display.height", 480);
    }
    const DisplayMode& fixed = displaySettings.getDisplayMode();
    if (!equalModes(fixed, mode))
        QUARN_LOG(LOG_WARNING) << "Overriding display mode " << mode << " with " << fixed << std::endl;
}

bool Graphics::initImpl(Kernel& kernel)
{
    // A repeated start closes the display of the earlier one before it opens its own.
    if (Display::isDisplayOpen())
        Display::instance().close();
    settings::SettingsRegistry& registry = Settings::registryMutable();
    // Has to come before the display is created and its mode read, or the run would still open
    // with the player's full-screen and vsync settings.
    if (isNonInteractive) {
        QUARN_LOG(LOG_INFO) << "Non-interactive mode: disabling full screen and vsync" << std::endl;
        registry.setBoolValue("display.fullscreen", false);
        registry.setBoolValue("display.vsync", false);
    }
    settings::DisplaySettings& displaySettings = Settings::instance().getDisplaySettings();
    Display& display = *displaySettings.createDisplay();
    fixDisplayMode(display);

    display.open(displaySettings.getDisplayMode());
    display.clear(Display::CLEAR_FRAME_BUFFER | Display::CLEAR_DEPTH_BUFFER | Display::CLEAR_STENCIL_BUFFER,
                  quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
    display.addListener(&viewportAdapter());
    applyDisplayOptions(display);
    // fedisableexcept is a glibc extension that masks traps: from here on, an invalid operation or
    // a division by zero on this thread gives NaN or infinity instead of raising SIGFPE. Flags
    // already raised are cleared first.
    if (display.getCapabilities().vendor == quarn::graphics::DisplayCaps::VENDOR_ATI) {
        std::feclearexcept(FE_ALL_EXCEPT);
        fedisableexcept(FE_INVALID | FE_DIVBYZERO);
    }

    // A run without a player must not wait for its window to get the focus, so the mode flag
    // overrules the setting.
    const bool sleep = registry.getBoolValue("game.sleep") && !isNonInteractive;
    QUARN_LOG(LOG_INFO) << "Sleeping without focus is " << (sleep ? "enabled" : "disabled") << std::endl;
    if (sleep)
        kernel.addHook(&SleepOnFocusLostHook::instance());
    setWindowIcon();
    kernel.setDisplay(&DeviceKernelDisplay::instance());
    // When this is false the hook and the kernel's display are already set, and it takes
    // shutdownImpl to remove them.
    return checkDisplayRequirements(display);
}

void Graphics::shutdownImpl(Kernel& kernel)
{
    kernel.removeHook(&SleepOnFocusLostHook::instance());
    // A display that someone else has given the kernel since then stays. The kernel lets go of
    // ours before it is closed below.
    if (kernel.getDisplay() == &DeviceKernelDisplay::instance())
        kernel.setDisplay(nullptr);
    if (Display::displayCreated())
        Display::instance().close();
}

bool checkDisplayRequirements(Display& display)
{
    RequirementCheck& check = requirementCheck();
    if (check.done)
        return true;
    // Set before the check runs, so its outcome does not matter for later calls.
    check.done = true;
    check.nonInteractive = isNonInteractive;
    quarn::framework::RequirementList list;
    Settings::instance().getDisplaySettings().addRequirements(display, list);
    std::ostringstream messages;
    const bool passed = list.check(messages);
    const std::string text = messages.str();
    if (text.empty())
        return true;
    QUARN_LOG(LOG_WARNING) << text << std::endl;
    // Nobody would answer the box: a failed requirement ends a bake or test
    // run with an error instead of letting it go on as if all were well.
    if (check.nonInteractive)
        return passed;
    // Text together with a pass means that just optional items are amiss: the player is warned and
    // the game goes on. After a failure the answer to the error box decides.
    if (passed) {
        system::Platform::instance().showWarning(text);
        return true;
    }
    return system::Platform::instance().showError(text, false);
}

void resetDisplayRequirementCheck()
{
    requirementCheck() = RequirementCheck();
}

void applyDisplayOptions(Display& display)
{
    // Other kinds of display give null here and keep their own options.
    auto* opengl = dynamic_cast<quarn::opengl::OpenGLDisplay*>(&display);
    if (!opengl)
        return;
    settings::SettingsRegistry& registry = Settings::registryMutable();
    // Unset keys leave what the driver rules chose.
    if (registry.hasValue("display.vbo"))
        opengl->setVertexBufferObjectsEnabled(registry.getBoolValue("display.vbo"));
    if (registry.hasValue("display.driverSideMipmaps"))
        opengl->setDriverSideMipmapsEnabled(registry.getBoolValue("display.driverSideMipmaps"));
}

} // namespace quarn::pebblewick::kernel
