/*
 * Logs the failure's what() text but puts just the lead and getMessage() in the error box, and
 * hands the box's answer back.
 */
#include "apps/pebblewick/kernel/failedsave.h"

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"

namespace quarn::pebblewick::kernel {

bool tellFailedSave(const std::string& lead, const quarn::core::Exception& failure, quarn::system::Platform& platform)
{
    QUARN_LOG(LOG_ERROR) << failure.what() << std::endl;
    return platform.showError(lead + failure.getMessage(), false);
}

} // namespace quarn::pebblewick::kernel
