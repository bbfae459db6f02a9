#include "apps/pebblewick/kernel/debuggingcomponent.h"

#include <cfenv>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/logfile.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/assert.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/posix/crashhandler.h"
#include "quarn/core/system/posix/posixplatform.h"

namespace quarn::pebblewick::kernel {

bool DebuggingComponent::initImpl(Kernel&)
{
    const bool debugged = quarn::posix::isDebuggerAttached();
    if (!debugged) {
        // Installed once per process; a later kernel only moves the reports.
        quarn::posix::CrashHandler& handler = quarn::posix::CrashHandler::install(!isNonInteractive);
        handler.setDumpDirectory((filesystem::userDataPath() + "/").c_str());
        handler.setDumpType(0);
        handler.setLogFile(openLogFilePath().c_str());
        QUARN_LOG(LOG_INFO) << "Mini-dumper enabled" << std::endl;
    }
    if (isBaking || isTesting) {
        if (!debugged)
            quarn::core::Assert::setAssertExceptionHandlers();
        // A trap ends the process by SIGFPE, so a bake or test run only
        // traps when asked to.
        if (Settings::registryMutable().getBoolValue(FLOATING_POINT_TRAPS)) {
            std::feclearexcept(FE_ALL_EXCEPT);
            feenableexcept(FE_DIVBYZERO);
        }
    }
    // Exceptions of a retail game carry no stack trace: nobody reads one
    // there, and a stack walk for every exception costs.
    if (isRetail)
        quarn::core::debug::StackTrace::enabled = false;
    return true;
}

} // namespace quarn::pebblewick::kernel
