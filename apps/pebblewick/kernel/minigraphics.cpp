/*
 * Opens a plain window and hands the kernel a display, without which its frame loop would not run.
 * Creation takes its settings from the shared Settings instance, and shutdown detaches the display
 * from the kernel before destroying it.
 */
#include "apps/pebblewick/kernel/minigraphics.h"

#include <exception>

#include "apps/pebblewick/kernel/devicekerneldisplay.h"
#include "apps/pebblewick/kernel/graphics.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/logfile.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"

namespace quarn::pebblewick::kernel {

namespace {
constexpr const char* INIT_FUNCTION = "quarn::pebblewick::kernel::MiniGraphics::initImpl";
}

std::string MiniGraphics::windowTitle()
{
    return Settings::registryMutable().getValue("game.title") + "   (Build #" + std::to_string(BUILD_NUMBER) + ")";
}

bool MiniGraphics::initImpl(Kernel& kernel)
{
    using quarn::graphics::DisplayMode;
    using quarn::graphics::PixelFormat;
    m_display = Settings::instance().getDisplaySettings().createDisplay();
    // Kernel::initComponent catches this, shows the text and marks the component failed.
    if (m_display->getDisplayModes().empty())
        throw core::Exception("No valid display modes are available.", QUARN_FILE, __LINE__, INIT_FUNCTION);
    // Both sizes are 0 until setWindowSize is called, so that call has to come before the kernel's
    // init.
    const std::uint32_t width = static_cast<std::uint32_t>(m_width);
    const std::uint32_t height = static_cast<std::uint32_t>(m_height);
    // The first format that opens wins. A failure is only logged, so ARGB8888 gets its turn after
    // RGB888, and the isOpen check below decides whether both failed.
    for (const PixelFormat* format : {&PixelFormat::RGB888, &PixelFormat::ARGB8888}) {
        // Windowed, vsync on, any frequency, no depth, stencil or samples.
        DisplayMode mode(width, height, *format, false, true, -1, 0, 0);
        try {
            m_display->open(mode);
            break;
        } catch (const std::exception& error) {
            QUARN_LOG(LOG_WARNING) << error.what() << std::endl;
        }
    }
    if (!m_display->isOpen())
        throw core::Exception("Couldn't create a display.", QUARN_FILE, __LINE__, INIT_FUNCTION);
    applyDisplayOptions(*m_display);
    m_display->clear(quarn::graphics::Display::CLEAR_FRAME_BUFFER, quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
    m_display->setTitle(windowTitle());
    setWindowIcon();
    kernel.setDisplay(&DeviceKernelDisplay::instance());
    return checkDisplayRequirements(*m_display);
}

void MiniGraphics::shutdownImpl(Kernel& kernel)
{
    // A different display set in the meantime is left in place.
    if (kernel.getDisplay() == &DeviceKernelDisplay::instance())
        kernel.setDisplay(nullptr);
    quarn::graphics::Display::destroyDisplay();
    m_display = nullptr;
}

} // namespace quarn::pebblewick::kernel
