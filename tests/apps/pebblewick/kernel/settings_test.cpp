/*
 * These tests run Settings::parse against files written into a scratch directory and read the
 * outcome from the registry, the mode flags and the captured log. Values come from layers, and a
 * higher layer hides a lower one without changing it: built-in defaults and the script's values at
 * the bottom, then the defaults file, the options file and the command line. The retail flag found
 * on the way decides which folder the options file is read from. Settings is a singleton, so a
 * test that parses again after a successful parse releases it first, and the fixture releases it
 * at the end.
 */
#include "apps/pebblewick/kernel/settings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"

namespace {

using quarn::pebblewick::kernel::Settings;
using quarn::test::writeFile;

// Adds clean mode flags and a captured log to the scratch folders of the base fixture. Both the
// flags and the logger are global, so what SetUp changes TearDown has to undo.
class GameSettingsTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        // The base goes first, as it enters the scratch working directory in which parse looks for
        // its files.
        UserFilesTest::SetUp();
        namespace kernel = quarn::pebblewick::kernel;
        kernel::isBaking = kernel::isTesting = kernel::isNonInteractive = kernel::isRetail = false;
        // The logger writes straight into the buffer of m_log, so log() holds everything logged at
        // this level since SetUp, across several calls of parse.
        quarn::core::Logger::instance().addSink(quarn::core::Logger::LOG_INFO, m_log.rdbuf());
    }
    void TearDown() override
    {
        // The logger outlives the test, so the sink must go before m_log and its buffer are
        // destroyed.
        quarn::core::Logger::instance().removeSink(m_log.rdbuf(), quarn::core::Logger::LOG_INFO);
        // Drops the layers while the scratch directory is still the working directory. The base
        // TearDown leaves it.
        Settings::instance().release();
        namespace kernel = quarn::pebblewick::kernel;
        kernel::isBaking = kernel::isTesting = kernel::isNonInteractive = kernel::isRetail = false;
        UserFilesTest::TearDown();
    }

    // Puts the program name in front, as in a real argv, so tests list the options alone. The
    // vector is taken by value, and the insertion does not touch the caller's list.
    void parse(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), "pebblewick");
        Settings::instance().parse(static_cast<int>(arguments.size()), arguments.data());
    }

    quarn::pebblewick::settings::SettingsRegistry& registry() { return Settings::registryMutable(); }
    std::string log() const { return m_log.str(); }

private:
    std::ostringstream m_log;
};

TEST_F(GameSettingsTest, WithoutArgumentsOrFilesTheBuiltInDefaultsHold)
{
    parse({});
    EXPECT_EQ(registry().getValue("game.name"), "episode1");
    EXPECT_EQ(registry().getValue("game.language"), "en");
    EXPECT_TRUE(registry().getBoolValue("game.dialog"));
    EXPECT_TRUE(registry().getBoolValue("game.sleep"));
    // SetUp cleared this flag, so it is parse that turned retail mode on without being asked.
    EXPECT_TRUE(quarn::pebblewick::kernel::isRetail);
    EXPECT_FALSE(quarn::pebblewick::kernel::isNonInteractive);
    EXPECT_EQ(Settings::instance().getGameName(), quarn::core::Identifier("episode1"));
    // The layers exist even though no options file was found.
    EXPECT_EQ(registry().getLayerCount(), 3u);
    EXPECT_EQ(registry().getValue("game.application"), "pebblewick");
    // The handlers' option defaults.
    EXPECT_EQ(registry().getValue("audio.device"), "openal");
    EXPECT_EQ(registry().getValue("display.device"), "opengl");
    EXPECT_EQ(registry().getIntValue("display.fb"), 500);
    EXPECT_EQ(registry().getValue("renderer.script"), "uberrenderer.lua");
    // The typed settings objects must agree with the registry: they hear of values as handlers and
    // keep their own copy.
    EXPECT_EQ(Settings::instance().getDisplaySettings().getDeviceName(), "opengl");
    EXPECT_EQ(Settings::instance().getRecordSettings().getFileName(), "record.sav");
    EXPECT_NE(log().find("Running in interactive mode"), std::string::npos);
    EXPECT_NE(log().find("Running in retail mode"), std::string::npos);
    EXPECT_NE(log().find("Didn't find options.txt"), std::string::npos);
}

TEST_F(GameSettingsTest, BakingIsNonInteractiveAndTurnsTheDialogOff)
{
    parse({"--bake"});
    // The default stays true. Baking puts "false" into the command line layer above it, so the
    // dialog is off only as long as that layer exists.
    EXPECT_TRUE(Settings::instance().getDefaultsLayer()->getBoolValue("game.dialog"));
    EXPECT_TRUE(registry().findLayer("commandline")->getBoolValue("game.bake"));
    EXPECT_EQ(registry().findLayer("commandline")->getValue("game.dialog"), "false");
    EXPECT_TRUE(quarn::pebblewick::kernel::isBaking);
    EXPECT_TRUE(quarn::pebblewick::kernel::isNonInteractive);
    EXPECT_NE(log().find("Running in non-interactive mode"), std::string::npos);
}

TEST_F(GameSettingsTest, CommandLineOverOptionsOverDefaultsFile)
{
    // The line before the section header sets the plain key "retail", and the others become
    // "game.language" and so on. With retail off, options.txt is read from the working directory.
    writeFile(work / "assets" / "defaults.txt", "retail = false\n[game]\nlanguage = de\nlevel = a\nname = x\n");
    writeFile(work / "options.txt", "[game]\nlanguage = fr\nlevel = b\n");
    parse({"--level=c"});
    // Each key shows one level of the order: name is only in the defaults file, language goes from
    // de to fr, and level goes from a over b to c.
    EXPECT_EQ(registry().getValue("game.name"), "x");
    EXPECT_EQ(registry().getValue("game.language"), "fr");
    EXPECT_EQ(registry().getValue("game.level"), "c");
    EXPECT_FALSE(quarn::pebblewick::kernel::isRetail);
    EXPECT_NE(log().find("Running in development mode"), std::string::npos);
}

TEST_F(GameSettingsTest, TheBundledGameIsTheRetailGameAndADeveloperAsksForDevelopmentMode)
{
    // copy_file does not create missing parent folders.
    std::filesystem::create_directories(work / "assets");
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "assets" / "defaults.txt",
                               work / "assets" / "defaults.txt");
    // Options beside the assets are no player's: a retail game reads its
    // options from the data folder alone.
    writeFile(work / "options.txt", "retail = false\n");
    parse({});
    EXPECT_TRUE(quarn::pebblewick::kernel::isRetail);
    EXPECT_NE(log().find("Running in retail mode"), std::string::npos);
    // The second parse has to start from nothing: release drops the layers, and the reset makes
    // the data folder be looked up again.
    Settings::instance().release();
    quarn::pebblewick::kernel::filesystem::resetUserDataPath();

    // A developer's own options turn development mode on.
    std::filesystem::create_directories(dataHome / "pebblewick");
    writeFile(dataHome / "pebblewick" / "options.txt", "retail = false\n");
    parse({});
    EXPECT_FALSE(quarn::pebblewick::kernel::isRetail);
    // The captured log still holds the lines of the first parse, but that one ran in retail mode,
    // so this line can only come from the second.
    EXPECT_NE(log().find("Running in development mode"), std::string::npos);
}

TEST_F(GameSettingsTest, ScriptUnderDefaultsFileUnderOptionsUnderCommandLine)
{
    // The script sets all four keys, and each later source sets one key fewer from the front: b to
    // d, then c and d, then d alone. Each key therefore ends with the value of a different source.
    writeFile(work / "assets" / "scripts" / "settings.lua",
              "local registry = quarn.pebblewick.kernel.Settings.registryMutable()\n"
              "for _, key in ipairs({'a', 'b', 'c', 'd'}) do registry:setValue('test.' .. key, 'script') end\n");
    writeFile(work / "assets" / "defaults.txt", "[test]\nb = defaults\nc = defaults\nd = defaults\n");
    // A retail game's options are the player's, in the data folder.
    writeFile(dataHome / "pebblewick" / "options.txt", "[test]\nc = options\nd = options\n");
    parse({"--level=x", "--display=commandline"});
    // This key is written into the layer by hand after parsing, since it only has to show that the
    // layer is the topmost.
    registry().findLayer("commandline")->setValue("test.d", "commandline");
    EXPECT_EQ(registry().getValue("test.a"), "script");
    EXPECT_EQ(registry().getValue("test.b"), "defaults");
    EXPECT_EQ(registry().getValue("test.c"), "options");
    EXPECT_EQ(registry().getValue("test.d"), "commandline");
    // What the script sets through the registry lands in the defaults layer, which is why the
    // defaults file can override it.
    EXPECT_EQ(Settings::instance().getDefaultsLayer()->getValue("test.a"), "script");
    EXPECT_EQ(Settings::instance().getDisplaySettings().getDeviceName(), "commandline");
}

TEST_F(GameSettingsTest, NamesThatWouldBecomePathsAreRefused)
{
    // No release stands between these calls, so a parse that throws must leave a state from which
    // the next one can start.
    for (const char* name : {"--game=../x", "--game=a/b", "--game=", "--game=a\tb", "--game=.."})
        EXPECT_THROW(parse({name}), quarn::core::Exception) << name;
    Settings::instance().release();
    // A bad application name in the file does not throw. It falls back to "pebblewick", while a
    // plain name such as "mygame" is taken over.
    const std::pair<const char*, const char*> cases[] = {
        {"application = ../elsewhere\n", "pebblewick"}, {"application = /tmp\n", "pebblewick"},
        {"application =\n", "pebblewick"},            {"application = mygame\n", "mygame"}};
    for (const auto& [line, folder] : cases) {
        writeFile(work / "assets" / "defaults.txt", std::string("[game]\n") + line);
        parse({});
        EXPECT_EQ(quarn::pebblewick::kernel::filesystem::applicationName(), folder) << line;
        Settings::instance().release();
    }
}

TEST_F(GameSettingsTest, ABadLineInAFileCostsOnlyThatLine)
{
    // The language line has more than one equals sign and is dropped, so language keeps its
    // default. The level line after it still belongs to the same section and is read.
    writeFile(dataHome / "pebblewick" / "options.txt", "[game]\nlanguage = = fr = x\nlevel = b\n");
    parse({});
    EXPECT_EQ(registry().getValue("game.language"), "en");
    EXPECT_EQ(registry().getValue("game.level"), "b");
}

TEST_F(GameSettingsTest, ReleaseDropsTheLayersAndTellsTheHandlers)
{
    struct Recorder : quarn::pebblewick::settings::SettingsHandler
    {
        std::vector<std::string> heard;
        void settingChanged(const std::string& key, const std::string& value) override
        {
            heard.push_back(key + "=" + value);
        }
    } recorder;
    parse({"--game=demo"});
    // Added only after parse, so the recorder hears nothing but the changes that release causes.
    registry().addListener(&recorder);
    Settings::instance().release();
    Settings::instance().release(); // harmless
    registry().removeListener(&recorder);
    EXPECT_EQ(registry().getLayerCount(), 0u);
    EXPECT_EQ(registry().getValue("game.name"), "");
    // The command line layer goes while the defaults are still below it, so the name falls from
    // "demo" back to "episode1" before it becomes empty.
    EXPECT_EQ(recorder.heard.front(), "game.name=episode1");
    // The last thing heard is a key losing its last value, reported as an empty string.
    EXPECT_EQ(recorder.heard.back(), "retail=");
    // The handlers heard the values fall back, then stopped listening.
    EXPECT_EQ(Settings::instance().getAudioSettings().getDeviceName(), "");
    // The recorder was removed above, so zero means that release also took out the handlers that
    // the settings had added themselves. The recorder is a local and must not stay registered
    // beyond this test.
    EXPECT_EQ(registry().getListener().getHandlers().size(), 0u);
}

// Needs no fixture: the function is static and gets its arguments directly, without a parse.
TEST(WorkingDirectoryArgumentTest, ReadAsTheOptionParserReadsIt)
{
    struct Case
    {
        std::vector<const char*> arguments;
        std::string directory;
    };
    // One or two dashes are accepted, and the last of several values wins, so "/b" beats "/a". The
    // value must follow an equals sign: as a separate argument, or without a leading dash, it is
    // not recognised and the result is empty.
    const Case cases[] = {
        {{"pebblewick"}, ""},
        {{"pebblewick", "--workdir=/opt/game"}, "/opt/game"},
        {{"pebblewick", "-workdir=/a", "--level=x"}, "/a"},
        {{"pebblewick", "--workdir=/a", "--workdir=/b"}, "/b"},
        {{"pebblewick", "--workdir", "/a"}, ""},
        {{"pebblewick", "workdir=/a"}, ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Settings::workingDirectoryArgument(static_cast<int>(test.arguments.size()), test.arguments.data()),
                  test.directory)
            << test.arguments.back();
}

} // namespace
