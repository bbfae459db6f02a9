// Program start of Pebblewick: logging, the working directory, the settings
// and command line, the log file, then the kernels.
#include <exception>
#include <iostream>
#include <string>

#include "apps/pebblewick/kernel/errormessage.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/kernel/kernelrunner.h"
#include "apps/pebblewick/kernel/logfile.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/kernel/usage.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/core/system/posix/posixplatform.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/reflectors/libjpeg/libjpegreflectors.h"

namespace kernel = quarn::pebblewick::kernel;

int main(int argc, char** argv)
{
    quarn::core::Logger& logger = quarn::core::Logger::instance();
    // A player who started the game from the desktop has no terminal.
    quarn::posix::PosixPlatform::setQuestionsOnDisplay(true);
    std::string application;
    int exitCode = 0;
    // The usage stands alone on the terminal: what the start logs goes to
    // the log file only.
    const bool usage = kernel::Settings::usageArgument(argc, argv);
    if (usage)
        logger.setVerbosity(quarn::core::Logger::LOG_QUIET);
    try {
        kernel::logToMemory(logger);
        // A working directory given on the command line is entered before
        // anything is read relative to it. The usage needs no assets: it is
        // shown from wherever the program was started.
        try {
            kernel::filesystem::changeToWorkingDirectory(kernel::Settings::workingDirectoryArgument(argc, argv));
        } catch (const quarn::core::Exception& error) {
            if (!usage)
                throw;
            QUARN_LOG(LOG_WARNING) << error.getMessage() << std::endl;
        }
        // The JPEG importer is the one type the program registers itself;
        // every other registered before main.
        quarn::libjpegreflectors::reflectLibJPEGImporter();
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();

        kernel::Settings& settings = kernel::Settings::instance();
        settings.parse(argc, argv);
        if (usage) {
            application = kernel::filesystem::applicationName();
            kernel::printUserFiles(std::cout, application);
            kernel::flushMemoryLog(application);
            settings.release();
            return 0;
        }
        quarn::pebblewick::settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
        // The self tests print their failure count; the status only says
        // whether there were any, since a count of 256 would read as 0.
        if (registry.getBoolValue("game.runTests"))
            return kernel::runSelfTests();
        application = kernel::filesystem::applicationName();
        // A game that runs already keeps its log and its profile to itself.
        if (!kernel::lockUserFiles(application))
            return kernel::reportAlreadyRunning(
                dynamic_cast<quarn::posix::PosixPlatform&>(quarn::system::Platform::instance()),
                registry.getValue("game.language"));
        kernel::startLogFile(logger, application);

        bool startGame = true;
        if (registry.getBoolValue("game.dialog"))
            startGame = kernel::runDialogKernel(exitCode);
        if (startGame)
            exitCode = kernel::runGameKernel();
        settings.release();
    } catch (const std::exception& error) {
        exitCode = kernel::reportFailedRun(error, application);
    }
    return exitCode;
}
