#include "apps/pebblewick/kernel/settings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"

namespace {

using quarn::pebblewick::kernel::Settings;
using quarn::test::writeFile;

class GameSettingsTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        namespace kernel = quarn::pebblewick::kernel;
        kernel::isBaking = kernel::isTesting = kernel::isNonInteractive = kernel::isRetail = false;
        quarn::core::Logger::instance().addSink(quarn::core::Logger::LOG_INFO, m_log.rdbuf());
    }
    void TearDown() override
    {
        quarn::core::Logger::instance().removeSink(m_log.rdbuf(), quarn::core::Logger::LOG_INFO);
        Settings::instance().release();
        namespace kernel = quarn::pebblewick::kernel;
        kernel::isBaking = kernel::isTesting = kernel::isNonInteractive = kernel::isRetail = false;
        UserFilesTest::TearDown();
    }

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
    EXPECT_TRUE(quarn::pebblewick::kernel::isRetail);
    EXPECT_FALSE(quarn::pebblewick::kernel::isNonInteractive);
    EXPECT_EQ(Settings::instance().getGameName(), quarn::core::Identifier("episode1"));
    EXPECT_EQ(registry().getLayerCount(), 3u);
    EXPECT_NE(log().find("Running in interactive mode"), std::string::npos);
    EXPECT_NE(log().find("Running in retail mode"), std::string::npos);
    EXPECT_NE(log().find("Didn't find options.txt"), std::string::npos);
}

TEST_F(GameSettingsTest, BakingIsNonInteractiveAndTurnsTheDialogOff)
{
    parse({"--bake"});
    EXPECT_TRUE(Settings::instance().getDefaultsLayer()->getBoolValue("game.dialog"));
    EXPECT_TRUE(registry().findLayer("commandline")->getBoolValue("game.bake"));
    EXPECT_EQ(registry().findLayer("commandline")->getValue("game.dialog"), "false");
    EXPECT_TRUE(quarn::pebblewick::kernel::isBaking);
    EXPECT_TRUE(quarn::pebblewick::kernel::isNonInteractive);
    EXPECT_NE(log().find("Running in non-interactive mode"), std::string::npos);
}

TEST_F(GameSettingsTest, CommandLineOverOptionsOverDefaultsFile)
{
    writeFile(work / "assets" / "defaults.txt", "retail = false\n[game]\nlanguage = de\nlevel = a\nname = x\n");
    writeFile(work / "options.txt", "[game]\nlanguage = fr\nlevel = b\n");
    parse({"--level=c"});
    EXPECT_EQ(registry().getValue("game.name"), "x");
    EXPECT_EQ(registry().getValue("game.language"), "fr");
    EXPECT_EQ(registry().getValue("game.level"), "c");
    EXPECT_FALSE(quarn::pebblewick::kernel::isRetail);
    EXPECT_NE(log().find("Running in development mode"), std::string::npos);
}

TEST_F(GameSettingsTest, ABadLineInAFileCostsOnlyThatLine)
{
    writeFile(work / "options.txt", "[game]\nlanguage = = fr = x\nlevel = b\n");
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
    registry().addListener(&recorder);
    Settings::instance().release();
    Settings::instance().release(); // harmless
    registry().removeListener(&recorder);
    EXPECT_EQ(registry().getLayerCount(), 0u);
    EXPECT_EQ(registry().getValue("game.name"), "");
    EXPECT_EQ(recorder.heard.front(), "game.name=episode1");
    EXPECT_EQ(recorder.heard.back(), "retail=");
}

TEST(WorkingDirectoryArgumentTest, ReadAsTheOptionParserReadsIt)
{
    struct Case
    {
        std::vector<const char*> arguments;
        std::string directory;
    };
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
