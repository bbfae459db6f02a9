// The game's command line from arbitrary bytes, one argument per line,
// through the settings' parse: a bad argument may only end in an exception,
// and release always leaves the registry empty. "help" and "loglevel" are
// left out: the first ends the program and the second opens a log file, both
// by design.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"

namespace {

// An empty working directory and data home: no settings file is read.
void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "quarn-commandline-fuzz";
    std::filesystem::create_directories(root / "data");
    std::filesystem::current_path(root);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepare();
    std::vector<std::string> arguments{"pebblewick"};
    std::string current;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (current.find("help") == std::string::npos && current.find("loglevel") == std::string::npos)
                arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());

    namespace kernel = quarn::pebblewick::kernel;
    kernel::Settings& settings = kernel::Settings::instance();
    try {
        settings.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const std::exception&) {
    }
    settings.release();
    if (kernel::Settings::registryMutable().getLayerCount() != 0)
        std::abort();
    kernel::isBaking = kernel::isTesting = kernel::isNonInteractive = kernel::isRetail = false;
    return 0;
}
