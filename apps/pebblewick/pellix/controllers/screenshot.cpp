#include "apps/pebblewick/pellix/controllers/screenshot.h"

#include "apps/pebblewick/kernel/filesystem.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/screenshot.h"
#include "quarn/modules/libpng/libpngexporter.h"

namespace quarn::pebblewick::pellix::controllers {

void takeScreenshot(quarn::graphics::RenderTarget* frameBuffer)
{
    if (!frameBuffer) {
        QUARN_LOG(LOG_ERROR) << "Can't access frame buffer" << std::endl;
        return;
    }
    // One exporter for the program's life: screenshots come one at a time.
    static quarn::libpng::LibPNGExporter exporter;
    try {
        // An absolute folder, so that the log line names where the picture is.
        const std::string directory = kernel::filesystem::userDataPath();
        quarn::graphics::saveScreenshot(&directory, exporter, *frameBuffer);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    }
}

} // namespace quarn::pebblewick::pellix::controllers
