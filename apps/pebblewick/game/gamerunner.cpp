#include "apps/pebblewick/game/gamerunner.h"

#include <exception>

#include "apps/pebblewick/game/inputlogger.h"
#include "apps/pebblewick/game/persistencecomponent.h"
#include "apps/pebblewick/game/stagebaker.h"
#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/audio.h"
#include "apps/pebblewick/kernel/debuggingcomponent.h"
#include "apps/pebblewick/kernel/errormessage.h"
#include "apps/pebblewick/kernel/graphics.h"
#include "apps/pebblewick/kernel/input.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/kernelrunner.h"
#include "apps/pebblewick/kernel/minigraphics.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/testrunner.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/menu.h"
#include "apps/pebblewick/menu/startdialog.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/setupstage.h"
#include "apps/pebblewick/stage/stagemanager.h"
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

template <class Kind> Kind* findComponent(Kernel& kernel)
{
    for (const auto& component : kernel.getComponents())
        if (auto* found = dynamic_cast<Kind*>(component.get()))
            return found;
    return nullptr;
}

StageManager* findStageManager(Kernel& kernel) { return findComponent<StageManager>(kernel); }

// The recorded frames in place of the frame loop; an exception out of them
// ends the kernel as one out of the frame loop does.
int replayKernel(Kernel& kernel, InputLogger& logger)
{
    try {
        return logger.replay();
    } catch (const quarn::core::Exception& exception) {
        QUARN_LOG(LOG_DEBUG) << "Exception thrown! Stack trace:\n" << exception.getStackTraceString() << std::endl;
        QUARN_LOG(LOG_ERROR) << exception.what() << std::endl;
        kernel.safeShutdown();
        return showErrorMessage(exception.getMessage());
    }
}

} // namespace

void addGameComponents(Kernel& kernel)
{
    // In start order: debugging, persistence, audio, graphics (it hands the
    // kernel its display), input, assets, the stage manager, the stage baker
    // (only when baking or testing), the test runner and the input logger.
    // Those not written yet keep their places.
    kernel.addComponent(new DebuggingComponent());
    kernel.addComponent(new PersistenceComponent());
    kernel.addComponent(new Audio());
    kernel.addComponent(new Graphics());
    kernel.addComponent(new Input());
    kernel.addComponent(new AssetsComponent());
    kernel.addComponent(new StageManager());
    if (isBaking || isTesting)
        kernel.addComponent(new StageBaker());
    kernel.addComponent(new TestRunner());
    kernel.addComponent(new InputLogger());
}

int runGameKernel()
{
    Kernel kernel;
    CurrentKernel current(kernel);
    addGameComponents(kernel);
    int exitCode = 1;
    if (kernel.init()) {
        try {
            findStageManager(kernel)->loadStageList("stages.lua");
        } catch (...) {
            // The started components stop, in reverse order, before the
            // failure goes on: devices and threads must not outlive it.
            kernel.destroy();
            throw;
        }
        // The stage list may have closed the application already.
        if (kernel.getState() == Kernel::KERNEL_INITIALIZED) {
            InputLogger* logger = findComponent<InputLogger>(kernel);
            if (logger && logger->getMode() == InputLogger::MODE_PLAY)
                exitCode = replayKernel(kernel, *logger);
            else
                exitCode = runKernel(kernel);
            if (exitCode == 0)
                exitCode = kernel.getExitCode();
        }
    }
    kernel.destroy();
    return exitCode;
}

bool runDialogKernel(int& exitCode)
{
    exitCode = 0;
    Kernel kernel;
    CurrentKernel current(kernel);
    kernel.addComponent(new DebuggingComponent());
    // The demo game shows its scripted menu, which plays sounds; every other
    // game the start dialog.
    StageRefPtr dialogStage;
    if (Settings::registryMutable().getValue("game.name") == "demo") {
        kernel.addComponent(new Audio());
        dialogStage = new Menu("menu", "menu.lua");
    } else {
        dialogStage = new StartDialog();
    }
    auto* setup = static_cast<SetupStage*>(dialogStage.get());
    auto* manager = new StageManager();
    auto* graphics = new MiniGraphics();
    graphics->setWindowSize(setup->getWindowWidth(), setup->getWindowHeight());
    kernel.addComponent(graphics);
    kernel.addComponent(new Input());
    kernel.addComponent(new AssetsComponent());
    kernel.addComponent(manager);
    manager->addStage(setup);
    // A start kernel that fails is no answer of the player's: the caller
    // ends with the failure's status rather than the 0 of a declined dialog.
    exitCode = 1;
    if (kernel.init()) {
        manager->activateStage(setup);
        exitCode = runKernel(kernel);
    }
    const bool startGame = setup->isStart();
    kernel.destroy();
    return startGame;
}

} // namespace quarn::pebblewick::kernel
