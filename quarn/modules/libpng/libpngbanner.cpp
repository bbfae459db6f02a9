#include "quarn/modules/libpng/libpngbanner.h"

#include <atomic>
#include <png.h>

#include "quarn/core/logger.h"

namespace quarn::libpng {

void logBannerOnce()
{
    static std::atomic<bool> logged{false};
    if (logged.exchange(true))
        return;
    // The header version carries its own line feed.
    QUARN_LOG(LOG_INFO) << png_get_header_version(nullptr) << png_get_copyright(nullptr) << std::flush;
}

} // namespace quarn::libpng
