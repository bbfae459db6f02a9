// Replays a recorded play of the game and keeps pictures of its steps: the
// record is the text form of an input record (apps/pebblewick/game/
// recordtext.h), which is written as the binary record "replay.rec" into the
// user data folder for the game's own replay. The game starts as the program
// does, with the options that follow the two paths, and ends with the record.
//
//   pebblewick_replay <record text> <picture folder> [game options]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/game/inputlogger.h"
#include "apps/pebblewick/game/recordtext.h"
#include "apps/pebblewick/game/replayshots.h"
#include "apps/pebblewick/kernel/errormessage.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/logfile.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/core/system/posix/posixplatform.h"
#include "quarn/core/pacemaker.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/reflectors/libjpeg/libjpegreflectors.h"

namespace kernel = quarn::pebblewick::kernel;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "Usage: %s <record text> <picture folder> [game options]\n", argv[0]);
        return 2;
    }
    // Both paths as given, before a working directory option moves away.
    const std::string recordPath = std::filesystem::absolute(argv[1]).string();
    const std::string pictureFolder = std::filesystem::absolute(argv[2]).string();
    std::vector<std::string> options{argv[0]};
    for (int i = 3; i < argc; ++i)
        options.emplace_back(argv[i]);
    options.emplace_back("--inputplay=replay.rec");
    std::vector<char*> arguments;
    for (std::string& option : options)
        arguments.push_back(option.data());
    arguments.push_back(nullptr);
    const int count = static_cast<int>(options.size());

    quarn::core::Logger& logger = quarn::core::Logger::instance();
    std::string application;
    int exitCode = 0;
    try {
        kernel::logToMemory(logger);
        kernel::filesystem::changeToWorkingDirectory(
            kernel::Settings::workingDirectoryArgument(count, arguments.data()));
        // The JPEG importer is the one type the program registers itself;
        // every other registered before main.
        quarn::libjpegreflectors::reflectLibJPEGImporter();
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        kernel::Settings& settings = kernel::Settings::instance();
        settings.parse(count, arguments.data());
        application = kernel::filesystem::applicationName();
        // A game that runs already keeps its log and its profile to itself.
        if (!kernel::lockUserFiles(application))
            return kernel::reportAlreadyRunning(
                dynamic_cast<quarn::posix::PosixPlatform&>(quarn::system::Platform::instance()),
                kernel::Settings::registryMutable().getValue("game.language"));
        kernel::startLogFile(logger, application);

        const kernel::RecordText text = kernel::RecordText::readFile(recordPath);
        {
            kernel::InputLogger writer(kernel::InputLogger::MODE_PLAY, "replay.rec");
            writer.setRecord(text.record);
            writer.save();
        }
        kernel::ReplayShots shots(text.steps, pictureFolder);
        quarn::logic::Pacemaker::instance().addUpdateable(&shots);
        exitCode = kernel::runGameKernel();
        quarn::logic::Pacemaker::instance().removeUpdateable(&shots);
        settings.release();

        std::printf("Replayed %d of %zu frames; %zu of %zu step pictures in %s\n", shots.getFrame(),
                    text.record->getFrameLogs().size(), shots.getWritten().size(), text.steps.size(),
                    pictureFolder.c_str());
        if (exitCode == 0 && shots.getWritten().size() != text.steps.size())
            exitCode = 1;
    } catch (const std::exception& error) {
        exitCode = kernel::reportFailedRun(error, application);
    }
    return exitCode;
}
