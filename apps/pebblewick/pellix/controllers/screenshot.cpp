#include "apps/pebblewick/pellix/controllers/screenshot.h"

#include <filesystem>
#include <system_error>

#include "apps/pebblewick/kernel/filesystem.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/screenshot.h"
#include "quarn/modules/libpng/libpngexporter.h"

namespace quarn::pebblewick::pellix::controllers {

std::string screenshotDirectory(bool workingDirectoryWritable, const std::string& desktop,
                                const std::string& userData)
{
    if (workingDirectoryWritable)
        return std::string();
    std::error_code error;
    if (!desktop.empty() && std::filesystem::is_directory(desktop, error))
        return desktop;
    return userData;
}

void takeScreenshot(quarn::graphics::RenderTarget* frameBuffer)
{
    if (!frameBuffer) {
        QUARN_LOG(LOG_ERROR) << "Can't access frame buffer" << std::endl;
        return;
    }
    // One exporter for the program's life: screenshots come one at a time.
    static quarn::libpng::LibPNGExporter exporter;
    try {
        const std::string directory = screenshotDirectory(
            kernel::filesystem::isWorkingDirectoryWritable(),
            quarn::system::Platform::instance().getUserDirectory(quarn::system::Platform::USER_DIRECTORY_DESKTOP),
            kernel::filesystem::userDataPath());
        quarn::graphics::saveScreenshot(directory.empty() ? nullptr : &directory, exporter, *frameBuffer);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    }
}

} // namespace quarn::pebblewick::pellix::controllers
