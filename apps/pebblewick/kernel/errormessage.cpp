/*
 * Tells the player about a failed start or run and supplies the program's exit code, which is 1 on
 * each path. A failed run is logged first, then shown in a dialog, and the memory log is flushed
 * last. Non-interactive runs get the log entries but no dialog.
 */
#include "apps/pebblewick/kernel/errormessage.h"

#include <spawn.h>
#include <sys/wait.h>

#include "apps/pebblewick/kernel/logfile.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stringutils.h"
#include "quarn/core/system/platform.h"
#include "quarn/core/system/posix/posixplatform.h"

// POSIX leaves this declaration to the program; it hands the child our own environment.
extern char** environ;

namespace quarn::pebblewick::kernel {

namespace {

constexpr const char* SUPPORT_ADDRESS = "support@pebblewick.invalid";
constexpr const char* SUPPORT_PAGE = "https://pebblewick.invalid/support";
constexpr int LANGUAGE_GERMAN = 2;

// The address goes to the browser opener as one argument, never through a shell.
void openWebPage(const char* address)
{
    // A writable array, because the argument list takes char* and not const char*.
    char opener[] = "xdg-open";
    char* arguments[] = {opener, const_cast<char*>(address), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) == 0)
        waitpid(child, nullptr, 0);
}

} // namespace

std::string supportMessage(const std::string& message, bool german)
{
    std::string logLine = german ? "Bitte schau nach der logfile.txt und schick sie an " : "Please look for the file "
                                                                                            "logfile.txt and send it to ";
    logLine += SUPPORT_ADDRESS;
    logLine += "!";
    std::string pageLine = german ? "Druecke OK um die Pebblewick Support-Website in deinem Standard-Browser zu oeffnen."
                                  : "Press OK to open the Pebblewick support webpage in your default browser.";
    return message + "\n\n" + logLine + "\n\n" + pageLine;
}

int showErrorMessage(const std::string& message)
{
    if (isNonInteractive)
        return 1;
    // Whatever the dialog throws is swallowed, so that reportFailedRun still gets its exit code
    // and goes on to flush the log.
    try {
        system::Platform& platform = system::Platform::instance();
        if (isRetail) {
            bool german = quarn::posix::getUserLanguage() == LANGUAGE_GERMAN;
            // Only someone who answers opens the web page: with nobody to
            // ask, the message is shown without the question.
            const bool askable = quarn::posix::PosixPlatform::canAsk();
            if (platform.showError(supportMessage(message, german), !askable))
                openWebPage(SUPPORT_PAGE);
        } else {
            platform.showError(message, true);
        }
    } catch (...) {
    }
    return 1;
}

int reportAlreadyRunning(quarn::posix::PosixPlatform& platform, const std::string& language)
{
    QUARN_LOG(LOG_ERROR) << ALREADY_RUNNING << std::endl;
    // The whole string has to match: "DE" and "de" choose the German text, "de_AT" the English
    // one.
    if (!isNonInteractive)
        platform.showNotice(quarn::core::toLower(language) == "de" ? ALREADY_RUNNING_GERMAN : ALREADY_RUNNING);
    return 1;
}

int reportFailedRun(const std::exception& error, const std::string& application)
{
    int exitCode = 0;
    // The engine's own exceptions also carry a stack trace, logged at debug level, and a separate
    // message for the dialog; others have just what().
    if (const auto* exception = dynamic_cast<const quarn::core::Exception*>(&error)) {
        QUARN_LOG(LOG_DEBUG) << "Exception thrown! Stack trace:\n" << exception->getStackTraceString() << std::endl;
        QUARN_LOG(LOG_ERROR) << exception->what() << std::endl;
        exitCode = showErrorMessage(exception->getMessage());
    } else {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
        exitCode = showErrorMessage(error.what());
    }
    // Comes after the dialog, so that entries logged while it was shown are flushed as well.
    flushMemoryLog(application);
    return exitCode;
}

} // namespace quarn::pebblewick::kernel
