/*
 * Checks one layer of settings: typed values and their texts, the text format it reads and writes,
 * and what its listener is told. Layers are filled by setters, from a stream or from a file, and
 * most tests then compare the whole map, so a stray entry fails as well. Malformed lines are
 * warnings, which WarningCapture picks up from the logger, while files that cannot be read or
 * written are exceptions. File tests work in a fresh scratch directory.
 */
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingshandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"
#include "tests/support/scratchdirectory.h"

namespace {

using quarn::pebblewick::settings::SettingsContainer;
using quarn::test::freshScratchDirectory;
using quarn::test::readFile;
using quarn::test::writeFile;

// Collects the warnings written while it lives.
class WarningCapture
{
public:
    // The logger is handed this object's own buffer. It has to exist before the call whose
    // warnings are wanted, as nothing logged earlier is seen.
    WarningCapture() { quarn::core::Logger::instance().addSink(quarn::core::Logger::LOG_WARNING, m_text.rdbuf()); }
    // The logger outlives this object and would go on writing into a dead buffer. The body runs
    // before m_text is destroyed, so the buffer is still there when it is taken off.
    ~WarningCapture() { quarn::core::Logger::instance().removeSink(m_text.rdbuf(), quarn::core::Logger::LOG_WARNING); }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
};

TEST(SettingsContainerTest, TypedWritesStoreTheirTextForms)
{
    SettingsContainer layer("test");
    layer.setBoolValue("b", true);
    layer.setIntValue("i", -7);
    layer.setFloatValue("f", 1.0f / 3.0f);
    EXPECT_EQ(layer.getValue("b"), "true");
    EXPECT_EQ(layer.getValue("i"), "-7");
    // Floats keep six digits in text, so 1/3 read back is 0.333333 and not the float that was set.
    EXPECT_EQ(layer.getValue("f"), "0.333333");
    // An absent key reads as the empty text, the same as a key whose value is empty.
    EXPECT_EQ(layer.getValue("missing"), "");
}

TEST(SettingsContainerTest, KeySectionAndName)
{
    // The split is at the last dot, so sections can hold dots themselves. A key without a dot is
    // all name and has an empty section.
    EXPECT_EQ(SettingsContainer::sectionOf("pellix.laser.mindistance"), "pellix.laser");
    EXPECT_EQ(SettingsContainer::nameOf("pellix.laser.mindistance"), "mindistance");
    EXPECT_EQ(SettingsContainer::sectionOf("retail"), "");
    EXPECT_EQ(SettingsContainer::nameOf("retail"), "retail");
}

TEST(SettingsContainerTest, ReadsSectionsCommentsAndTheAcceptedLineForms)
{
    // Keys before the first header have no section, and the carriage return of a Windows line end
    // is dropped. A comment has to start its line, blanks aside: "# loud" behind a value stays
    // part of it. A doubled equals sign counts as one, and "title = " with its blank gives an
    // empty value. A header with a blank inside keeps what precedes the blank less one more
    // character, so "[audio x]" gives "audi" and "[ab c]" gives "a".
    std::istringstream in("# a comment = not a setting\n"
                          "retail = false\r\n"
                          "\n"
                          "[display]\n"
                          "width=1280\n"
                          "height == 720\n"
                          "title = \n"
                          "  # word\n"
                          "[audio x]\n"
                          "volume = 0.5 # loud\n"
                          "[ab c]\n"
                          "mute = yes\n");
    SettingsContainer layer("test");
    layer.read(in, "inline");
    SettingsContainer::ValueMap expected{{"retail", "false"},        {"display.width", "1280"},
                                         {"display.height", "720"},  {"display.title", ""},
                                         {"audi.volume", "0.5 # loud"}, {"a.mute", "yes"}};
    EXPECT_EQ(layer.getValues(), expected);
}

TEST(SettingsContainerTest, MalformedLinesAreReportedWithFileAndLineAndSkipped)
{
    std::filesystem::path dir = freshScratchDirectory("settings");
    std::string path = (dir / "options.txt").string();
    // Unlike "title = " above, "b =" has nothing at all behind the sign and is refused, as are a
    // line without a key and one with two separate equals signs.
    writeFile(path, "a = 1\n"
                    "b =\n"
                    "= c\n"
                    "d = 2 = 3\n"
                    "e = 4\n");
    SettingsContainer layer("options");
    WarningCapture warnings;
    layer.loadFromFile(path);
    // "e" comes after the bad lines, so reading has to go on past them.
    EXPECT_EQ(layer.getValues(), (SettingsContainer::ValueMap{{"a", "1"}, {"e", "4"}}));
    std::string text = warnings.text();
    // Line numbers start at 1 and the line is quoted as it stands.
    EXPECT_NE(text.find(path + ":2: Invalid setting: b ="), std::string::npos) << text;
    EXPECT_NE(text.find(path + ":3: Invalid setting: = c"), std::string::npos) << text;
    EXPECT_NE(text.find(path + ":4: Invalid setting: d = 2 = 3"), std::string::npos) << text;
}

TEST(SettingsContainerTest, LoadingMergesIntoTheLayer)
{
    std::filesystem::path dir = freshScratchDirectory("settings");
    writeFile(dir / "defaults.txt", "[game]\nname = demo\n");
    SettingsContainer layer("defaults");
    layer.setValue("game.name", "episode1");
    layer.setValue("game.language", "en");
    layer.loadFromFile((dir / "defaults.txt").string());
    // The file wins over a value that was there before, and keys the file does not name stay as
    // they were.
    EXPECT_EQ(layer.getValue("game.name"), "demo");
    EXPECT_EQ(layer.getValue("game.language"), "en");
}

TEST(SettingsContainerTest, WritesSectionsInKeyOrderAndReadsThemBack)
{
    SettingsContainer layer("options");
    layer.setValue("display.width", "1280");
    layer.setValue("retail", "true");
    layer.setValue("audio.volumeMusic", "0.5");
    layer.setValue("display.height", "720");
    layer.setValue("a.b.c", "deep");
    layer.setValue("a.x", "flat");
    std::ostringstream text;
    layer.write(text);
    // Keys go in order of their full text, so "a.b.c" puts [a.b] ahead of [a] with its "a.x".
    // "retail" would sort last but has to come first: a header holds until the next one, and after
    // [display] the line would be read back as "display.retail".
    EXPECT_EQ(text.str(), "retail = true\n"
                          "[a.b]\nc = deep\n"
                          "[a]\nx = flat\n"
                          "[audio]\nvolumeMusic = 0.5\n"
                          "[display]\nheight = 720\nwidth = 1280\n");

    std::filesystem::path dir = freshScratchDirectory("settings");
    std::string path = (dir / "options.txt").string();
    layer.saveToFile(path);
    EXPECT_EQ(readFile(path), text.str());
    // Saving goes through a ".tmp" file beside the target, and a finished save leaves none behind.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    SettingsContainer back("copy");
    back.loadFromFile(path);
    EXPECT_EQ(back.getValues(), layer.getValues());
}

TEST(SettingsContainerTest, AFailedSaveLeavesTheOldFileWhole)
{
    std::filesystem::path dir = freshScratchDirectory("settings");
    std::string path = (dir / "options.txt").string();
    writeFile(path, "old = 1\n");
    // The temporary file's place is taken by a directory: nothing can be written.
    std::filesystem::create_directory(path + ".tmp");
    SettingsContainer layer("options");
    layer.setValue("new", "2");
    // The error comes before the real file is touched, so the player's old options survive a save
    // that fails.
    EXPECT_THROW(layer.saveToFile(path), quarn::io::FileNotWritableException);
    EXPECT_EQ(readFile(path), "old = 1\n");
}

TEST(SettingsContainerTest, MissingFileAndUnwritablePathThrow)
{
    std::filesystem::path dir = freshScratchDirectory("settings");
    SettingsContainer layer("test");
    EXPECT_THROW(layer.loadFromFile((dir / "missing.txt").string()), quarn::io::FileNotFoundException);
    // Saving does not create missing folders.
    EXPECT_THROW(layer.saveToFile((dir / "no" / "such" / "dir.txt").string()), quarn::io::FileNotWritableException);
}

TEST(SettingsContainerTest, ListenerHearsChangesBeforeTheStore)
{
    struct Listener : quarn::pebblewick::settings::SettingsHandler
    {
        // Has to be set before the first change, as settingChanged reads through it.
        SettingsContainer* layer = nullptr;
        std::vector<std::string> log;
        void settingChanged(const std::string& key, const std::string& value) override
        {
            // Asks the layer for the value while the change is under way: the old one shows that
            // the listener is called before the new one is stored.
            log.push_back(key + "=" + value + " was " + layer->getValue(key));
        }
    } listener;
    SettingsContainer layer("test");
    listener.layer = &layer;
    layer.setListener(&listener);
    layer.setValue("k", "1");
    layer.setValue("k", "1");
    layer.setValue("k", "2");
    // Two entries for three writes: setting "1" a second time changes nothing and is not reported.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"k=1 was ", "k=2 was 1"}));
}

} // namespace
