/*
 * Turns built-in values, files and command-line arguments into layers of one process-wide
 * registry, then derives the mode flags, game name and time scale from the result. parse registers
 * the setting handlers as listeners and lets buildLayers push the layers from the bottom up; the
 * option parser calls back into handleOption, which writes to the registry. release takes the
 * layers and listeners away again, and unwindUpperLayers has to run before it when a level's layer
 * may still lie on top. The two argument scanners use neither the registry nor the instance, so
 * they can run before parse.
 */
#include "apps/pebblewick/kernel/settings.h"

#include <cstring>
#include <exception>
#include <filesystem>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/plainname.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/core/exception.h"
#include "quarn/logic/script.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"
#include "quarn/core/pacemaker.h"
#include "quarn/framework/optionparser.h"
#include "quarn/io/filepath.h"

namespace quarn::pebblewick::kernel {

namespace {

using quarn::framework::OptionParser;

// Bool options arrive as a pointer to bool. Using this on a string option would read the bytes of
// a pointer instead.
bool flag(const void* value)
{
    return *static_cast<const bool*>(value);
}

// String options arrive as a pointer to the character pointer, hence the extra indirection.
const char* text(const void* value)
{
    return *static_cast<const char* const*>(value);
}

// The option's name and value as the option parser reads them: one or two
// leading dashes, the value after "=" or a blank with those taken out.
bool readOption(const std::string& argument, std::string& name, std::string& value)
{
    // A lone "-" is no option. "--" does pass, but loses only one dash and yields the name "-".
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    std::string body = argument.substr(argument[1] == '-' && argument.size() > 2 ? 2 : 1);
    std::size_t separator = body.find_first_of("= ");
    name = body.substr(0, separator);
    value.clear();
    // Blanks and equals signs vanish from the whole value, not just its start: "--workdir=/data/my
    // game" gives the name "workdir" and the value "/data/mygame". Without a separator, as in
    // "--help", the value stays empty.
    if (separator != std::string::npos)
        for (std::size_t i = separator; i < body.size(); ++i)
            if (body[i] != '=' && body[i] != ' ')
                value += body[i];
    return true;
}

// The value doesn't matter, so "-help", "--help" and "--help=x" all count. A null argument
// doesn't.
bool asksForUsage(const char* argument)
{
    std::string name;
    std::string value;
    return argument && readOption(argument, name, value) && name == "help";
}

} // namespace

// Asking for the registry here completes it before this object, so at exit it is destroyed after
// the handlers that were given it.
Settings::Settings()
    : m_audioSettings(registryMutable()), m_displaySettings(registryMutable()), m_inputSettings(registryMutable()),
      m_recordSettings(registryMutable()), m_renderSettings(registryMutable())
{
    // The lambda fetches the instance only when called. It must not be called before this
    // constructor has returned, because instance() would then re-enter its own initialization.
    renderer::UniformManager::setBrightnessMaker(
        []() { return Settings::instance().getRenderSettings().createBrightnessUniform(); });
}

Settings& Settings::instance()
{
    static Settings settings;
    return settings;
}

// Kept apart from instance() because the constructor needs the registry while the Settings object
// is still being built.
settings::SettingsRegistry& Settings::registryMutable()
{
    static settings::SettingsRegistry registry;
    return registry;
}

std::string Settings::workingDirectoryArgument(int count, const char* const* arguments)
{
    std::string directory;
    for (int i = 1; i < count; ++i) {
        std::string name;
        std::string value;
        // A later option replaces an earlier one even when its value is empty: "--workdir=a
        // --workdir" returns an empty string.
        if (arguments[i] && readOption(arguments[i], name, value) && name == "workdir")
            directory = value;
    }
    return directory;
}

bool Settings::usageArgument(int count, const char* const* arguments)
{
    for (int i = 1; i < count; ++i)
        if (asksForUsage(arguments[i]))
            return true;
    return false;
}

void Settings::parse(int count, const char* const* arguments)
{
    std::string commandLine;
    for (int i = 0; i < count; ++i) {
        // A null argument is treated as an empty string here, as neither the log line nor strcmp
        // can take null.
        const char* argument = arguments[i] ? arguments[i] : "";
        if (i > 0)
            commandLine += ' ';
        commandLine += argument;
        // Known before any settings file is read.
        if (std::strcmp(argument, "--bake") == 0)
            isBaking = true;
        // Only these exact spellings count at this point. buildLayers later overwrites both flags
        // with the registry's values, which also cover the other ways to set them.
        if (std::strcmp(argument, "--test") == 0)
            isTesting = true;
    }
    QUARN_LOG(LOG_INFO) << "Command line: " << commandLine << std::endl;

    settings::SettingsRegistry& registry = registryMutable();
    // The handlers hear everything from the first layer on.
    for (settings::SettingsHandler* handler : handlers())
        registry.addListener(handler);
    try {
        buildLayers(count, arguments);
    } catch (...) {
        // Whatever was pushed goes again, so a failed start leaves no layers.
        release();
        throw;
    }
}

void Settings::buildLayers(int count, const char* const* arguments)
{
    settings::SettingsRegistry& registry = registryMutable();
    m_defaultsLayer = &registry.pushLayer("defaults");
    // The built-in values go in first, so that the settings script and "assets/defaults.txt" can
    // replace them within the same layer.
    m_defaultsLayer->setValue("retail", "true");
    m_defaultsLayer->setValue("game.dialog", "true");
    m_defaultsLayer->setValue("game.language", "en");
    m_defaultsLayer->setValue("game.name", "episode1");
    m_defaultsLayer->setValue("game.application", filesystem::DEFAULT_APPLICATION);

    // Each handler is told its option defaults as it is added: they land in
    // "defaults".
    OptionParser parser;
    // This has to happen before "options" is pushed. handleOption names no layer when it writes,
    // so option defaults declared later would cover the values from the files.
    parser.addOptionHandler(this)
        .addOptionHandler(&m_audioSettings)
        .addOptionHandler(&m_displaySettings)
        .addOptionHandler(&m_inputSettings)
        .addOptionHandler(&m_recordSettings)
        .addOptionHandler(&m_renderSettings);

    runSettingsScript();
    loadLayerFile(io::FilePath::join("assets", "defaults.txt"), *m_defaultsLayer);

    // Where the player's options are depends on the mode the installation
    // gives; a developer's options may then switch to development mode.
    isRetail = registry.getBoolValue("retail");
    m_optionsLayer = &registry.pushLayer("options");
    loadOptionsFile(*m_optionsLayer);

    // Pushed before the arguments are parsed, so that what handleOption stores lands above the
    // player's options.
    m_commandLineLayer = &registry.pushLayer("commandline");
    quarn::framework::OptionMap options;
    std::vector<const char*> rest;
    // The program name at index 0 is left out along with usage requests: "game --help --bake"
    // leaves only "--bake" for the parser.
    for (int i = 1; i < count; ++i)
        if (!asksForUsage(arguments[i]))
            rest.push_back(arguments[i]);
    if (!rest.empty())
        parser.parseArgs(static_cast<int>(rest.size()), rest.data(), options);
    if (usageArgument(count, arguments))
        parser.printUsage();

    // The layers are complete now, so these values replace the early ones from parse. Any one of
    // the three modes is enough to make the run non-interactive.
    isBaking = registry.getBoolValue("game.bake");
    isTesting = registry.getBoolValue("game.test");
    bool runningTests = registry.getBoolValue("game.runTests");
    isNonInteractive = isBaking || isTesting || runningTests;
    // Done after the command line was parsed, so it overrides even an explicit "--dialog".
    if (isNonInteractive)
        registry.setBoolValue("game.dialog", false);
    QUARN_LOG(LOG_INFO) << "Running in " << (isNonInteractive ? "non-" : "") << "interactive mode" << std::endl;

    // Read a second time because the options file or the command line may have changed it since
    // the first reading.
    isRetail = registry.getBoolValue("retail");
    QUARN_LOG(LOG_INFO) << "Running in " << (isRetail ? "retail" : "development") << " mode" << std::endl;

    // The game name picks the folder of the game's levels and tables.
    const std::string gameName = registry.getValue("game.name");
    // Checked once all layers are in, so a name from any source is covered. "../demo", for
    // example, fails because it contains "..", and the exception makes parse drop the layers
    // again.
    if (!isPlainName(gameName))
        throw core::Exception("The game name '" + gameName + "' is not a plain name!", QUARN_FILE, __LINE__,
                              "quarn::pebblewick::kernel::Settings::parse");
    m_gameName = core::Identifier(gameName);
    // Zero leaves the pacemaker's time scale as it is, so this setting can't be used to freeze the
    // updates.
    float timeScale = registry.getFloatValue("game.globalTimeScale");
    if (timeScale != 0.0f)
        logic::Pacemaker::instance().setUpdateTimeScale(timeScale);
}

void Settings::release()
{
    // The defaults layer is pushed first and cleared last, so its pointer tells whether there is
    // anything to undo. A second call, or one after parse has cleaned up, ends here.
    if (!m_defaultsLayer)
        return;
    settings::SettingsRegistry& registry = registryMutable();
    // Layers go in the reverse order of pushing. The upper two may be null when buildLayers threw
    // midway, and each pointer is cleared so that no layer is popped twice.
    if (m_commandLineLayer)
        registry.popLayer(*m_commandLineLayer);
    m_commandLineLayer = nullptr;
    if (m_optionsLayer)
        registry.popLayer(*m_optionsLayer);
    m_optionsLayer = nullptr;
    registry.popLayer(*m_defaultsLayer);
    m_defaultsLayer = nullptr;
    // Only now, so that the handlers heard the values fall back.
    for (settings::SettingsHandler* handler : handlers())
        registry.removeListener(handler);
}

void Settings::unwindUpperLayers()
{
    settings::SettingsRegistry& registry = registryMutable();
    // Without our own layer in place there is nothing to unwind down to.
    if (!m_commandLineLayer || registry.findLayer(m_commandLineLayer->getName()) != m_commandLineLayer)
        return;
    // The check above found our layer in the registry, so popping from the top must reach it. With
    // only "level" above "commandline", one pass drops "level" and the loop ends.
    for (settings::SettingsContainer* top = registry.getTopLayer(); top != m_commandLineLayer;
         top = registry.getTopLayer()) {
        QUARN_LOG(LOG_DEBUG) << "Dropping settings layer '" << top->getName() << "'" << std::endl;
        registry.popLayer();
    }
}

// Shared by parse and release, so that the listeners added are the ones removed. A new settings
// member that should hear changes belongs in this list and, if it has options, in the parser chain
// of buildLayers.
std::vector<settings::SettingsHandler*> Settings::handlers()
{
    return {&m_audioSettings, &m_displaySettings, &m_inputSettings, &m_recordSettings, &m_renderSettings};
}

// Apart from the common options and "workdir", each name declared here has an entry in
// handleOption's tables. A new option without one would be parsed and then silently ignored.
void Settings::declareOptions(OptionParser& parser)
{
    parser.addCommonOptions()
        .addBoolOption("dialog", "Show the start dialog before the game")
        .addBoolOption("preload", "Load all of a level's resources while its loading screen is up")
        .addBoolOption("runtests", "Run the self tests and quit")
        .addBoolOptionWithDefault("sleep", true, "Sleep while the window has no focus (default true)")
        .addOption("bake", OptionParser::OPTION_BOOL, "Bake levels and quit")
        .addOption("level", OptionParser::OPTION_STRING, "Lua file for initial level")
        .addOption("retrolevel", OptionParser::OPTION_STRING, "Lua file for initial retro level")
        .addOption("optimize", OptionParser::OPTION_BOOL, "Optimize scene")
        .addOption("test", OptionParser::OPTION_BOOL, "Test levels and quit")
        .addOption("workdir", OptionParser::OPTION_STRING, "Working directory")
        .addStringOption("game", "Game content: episode1 (the default) or demo (the animated menu)");
}

// Translates option names into registry keys. The table an entry stands in decides how the untyped
// value is read, so it must match the type given in declareOptions. "--level=intro.lua" matches
// nothing in the first table, finds "game.level" in the second and stores "intro.lua" there.
void Settings::handleOption(const char* name, int, const void* value, quarn::framework::OptionMap&)
{
    struct OptionKey
    {
        const char* option;
        const char* key;
    };
    static const OptionKey BOOL_OPTIONS[] = {{"bake", "game.bake"},         {"dialog", "game.dialog"},
                                             {"optimize", "game.optimizeScene"}, {"preload", "game.preload"},
                                             {"runtests", "game.runTests"}, {"sleep", "game.sleep"},
                                             {"test", "game.test"}};
    static const OptionKey STRING_OPTIONS[] = {
        {"game", "game.name"}, {"level", "game.level"}, {"retrolevel", "game.retrolevel"}};

    settings::SettingsRegistry& registry = registryMutable();
    for (const OptionKey& entry : BOOL_OPTIONS)
        if (std::strcmp(name, entry.option) == 0)
            return registry.setBoolValue(entry.key, flag(value));
    for (const OptionKey& entry : STRING_OPTIONS)
        if (std::strcmp(name, entry.option) == 0)
            return registry.setValue(entry.key, text(value));
    // "workdir" was applied before anything was read (see
    // workingDirectoryArgument); applying a relative one again here would
    // move below the directory already entered.
}

void Settings::runSettingsScript()
{
    // Without a script the defaults come from the built-in values and
    // "assets/defaults.txt".
    const std::string path = io::FilePath::join("assets", io::FilePath::join("scripts", "settings.lua"));
    // With an error code, exists reports a failed lookup as false instead of throwing, so an
    // unreadable path counts as no script.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    // The script may load its neighbours by their plain names.
    assets::AssetManager& manager = assets::AssetManager::instanceMutable();
    assets::AssetProviderRefPtr scripts(new assets::DirectoryProvider(io::FilePath::join("assets", "scripts")));
    // Registered just for the run and taken out on both ways out, so later asset lookups don't
    // search the script folder through this provider.
    manager.registerProvider(scripts);
    try {
        logic::Script::runScript(path);
    } catch (...) {
        manager.unregisterProvider(scripts.get());
        // A failing script is not swallowed as a bad settings file is: during start-up the
        // exception reaches parse, which releases the layers and passes it on.
        throw;
    }
    manager.unregisterProvider(scripts.get());
}

void Settings::loadLayerFile(const std::string& path, settings::SettingsContainer& layer)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error))
        return;
    QUARN_LOG(LOG_INFO) << "Parsing settings from " << path << std::endl;
    // A standard exception stops here, so a damaged options file costs the player some settings
    // but not the start of the game.
    try {
        layer.loadFromFile(path);
    } catch (const std::exception& exception) {
        QUARN_LOG(LOG_WARNING) << exception.what() << std::endl;
    }
}

void Settings::loadOptionsFile(settings::SettingsContainer& layer)
{
    std::string path = filesystem::findUserDataFile("options.txt");
    // Tested here only to log the absence, as loadLayerFile would skip an empty path without a
    // word.
    if (path.empty()) {
        QUARN_LOG(LOG_INFO) << "Didn't find options.txt" << std::endl;
        return;
    }
    loadLayerFile(path, layer);
}

} // namespace quarn::pebblewick::kernel
