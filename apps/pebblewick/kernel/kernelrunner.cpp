/*
 * Turns the outcome of a game run or a self test run into an exit status. Only core::Exception is
 * handled for the game; other exceptions reach the caller.
 */
#include "apps/pebblewick/kernel/kernelrunner.h"

#include "apps/pebblewick/kernel/errormessage.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/testrunner.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::kernel {

int runKernel(Kernel& kernel)
{
    try {
        kernel.run();
        return 0;
    } catch (const core::Exception& exception) {
        QUARN_LOG(LOG_DEBUG) << "Exception thrown! Stack trace:\n" << exception.getStackTraceString() << std::endl;
        QUARN_LOG(LOG_ERROR) << exception.what() << std::endl;
        // Comes before the message, so an open display is closed by the time it is shown.
        kernel.safeShutdown();
        return showErrorMessage(exception.getMessage());
    }
}

int runSelfTests()
{
    TestRunner runner;
    return exitCodeForFailures(runner.runTests());
}

} // namespace quarn::pebblewick::kernel
