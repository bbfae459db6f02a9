#include "apps/pebblewick/kernel/kernelrunner.h"

#include <unistd.h>

#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/audio.h"
#include "apps/pebblewick/kernel/debuggingcomponent.h"
#include "apps/pebblewick/kernel/errormessage.h"
#include "apps/pebblewick/kernel/graphics.h"
#include "apps/pebblewick/kernel/input.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/kernel/testrunner.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::kernel {

namespace {

// The kernel is the current one while it lives on its builder's stack.
class CurrentKernel
{
public:
    explicit CurrentKernel(Kernel& kernel) { Kernel::setInstance(&kernel); }
    ~CurrentKernel() { Kernel::setInstance(nullptr); }
    CurrentKernel(const CurrentKernel&) = delete;
    CurrentKernel& operator=(const CurrentKernel&) = delete;
};

// Until the game has stages nothing would ever end a run started from a
// script: without a terminal the kernel closes after its first frame.
class FirstFrameCloser : public DefaultKernelHook
{
public:
    void endFrame(double, double) override
    {
        if (Kernel::instance())
            Kernel::instance()->closeApp();
    }
};

} // namespace

void addGameComponents(Kernel& kernel)
{
    // In start order: debugging, persistence, audio, graphics (it hands the
    // kernel its display), input, assets, the stage manager, the stage baker
    // (only when baking or testing), the test runner and the input logger.
    // Those not written yet keep their places.
    kernel.addComponent(new DebuggingComponent());
    kernel.addComponent(new Audio());
    kernel.addComponent(new Graphics());
    kernel.addComponent(new Input());
    kernel.addComponent(new AssetsComponent());
    kernel.addComponent(new TestRunner());
}

int runKernel(Kernel& kernel)
{
    try {
        kernel.run();
        return 0;
    } catch (const core::Exception& exception) {
        QUARN_LOG(LOG_DEBUG) << "Exception thrown! Stack trace:\n" << exception.getStackTraceString() << std::endl;
        QUARN_LOG(LOG_ERROR) << exception.what() << std::endl;
        kernel.safeShutdown();
        return showErrorMessage(exception.getMessage());
    }
}

int runGameKernel()
{
    Kernel kernel;
    CurrentKernel current(kernel);
    addGameComponents(kernel);
    FirstFrameCloser closer;
    if (!isatty(STDIN_FILENO))
        kernel.addHook(&closer);
    int exitCode = 1;
    if (kernel.init()) {
        // The stage manager reads its stage list here; the list may close
        // the application before the first frame.
        if (kernel.getState() == Kernel::KERNEL_INITIALIZED) {
            exitCode = runKernel(kernel);
            if (exitCode == 0)
                exitCode = kernel.getExitCode();
        }
    }
    kernel.destroy();
    return exitCode;
}

int runSelfTests()
{
    TestRunner runner;
    return exitCodeForFailures(runner.runTests());
}

bool runDialogKernel()
{
    Kernel kernel;
    CurrentKernel current(kernel);
    // Debugging, mini-graphics, input, assets and the stage manager with the
    // start dialog as its one stage belong here; without the dialog stage
    // the player has nothing to accept, so the game is not started.
    bool startGame = false;
    if (kernel.init())
        runKernel(kernel);
    kernel.destroy();
    return startGame;
}

} // namespace quarn::pebblewick::kernel
