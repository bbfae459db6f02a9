/*
 * Runs the game's registered self tests from the outside and checks what they report. A test sets
 * up a scratch working directory with small tables and scripts, picks the game and language in the
 * process-wide settings, and then runs a self test by its name or calls the counting functions
 * behind it. Failures and skips are collected by KeepingResult and handed back as an Outcome,
 * while printed messages are caught from standard output. Because the working directory and the
 * settings registry belong to the whole process, the fixture puts the directory back and removes
 * its layer after each test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/selftests/localizationcheck.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testregistry.h"
#include "apps/pebblewick/tests/testresult.h"
#include "quarn/core/exception.h"
#include "quarn/core/system/posix/systemexception.h"
#include "quarn/objects/node.h"
#include "tests/support/scratchdirectory.h"

namespace {

namespace selftests = quarn::pebblewick::selftests;
using quarn::unittest::TestCase;
using quarn::unittest::TestFailure;
using quarn::unittest::TestRegistry;
using quarn::unittest::TestResult;

// Keeps every failure and skip.
class KeepingResult : public TestResult
{
public:
    // The base class is called first so that its own bookkeeping goes on; the list merely adds the
    // message texts that the tests compare.
    void addFailure(const TestFailure& failure) override
    {
        TestResult::addFailure(failure);
        failures.push_back(failure.message);
    }
    // Keeps the name and not the reason, so the tests can tell which test was skipped but not why.
    void addSkipped(const std::string& name, const std::string& reason) override
    {
        TestResult::addSkipped(name, reason);
        skipped.push_back(name);
    }
    std::vector<std::string> failures;
    std::vector<std::string> skipped;
};

// Walks the registry and gives the first test of that name, or null when there is none. The caller
// gets the registry's own pointer and must not delete it.
TestCase* registered(const std::string& name)
{
    for (TestCase* test : TestRegistry::instance().getTests())
        if (test->getName() == name)
            return test;
    return nullptr;
}

// What a registered test reported, run through the registry as the runner
// runs it.
struct Outcome
{
    std::vector<std::string> failures;
    std::vector<std::string> skipped;
    // Skipped tests count here too: a test that does nothing but report itself skipped leaves a 1.
    int testsRun = 0;
};

Outcome runRegistered(const std::string& name)
{
    KeepingResult result;
    TestCase* test = registered(name);
    // An ASSERT would need a function that returns void. EXPECT goes on after a null test, so the
    // call below has its own check, and an unknown name gives an empty Outcome beside the failure.
    EXPECT_NE(test, nullptr) << name;
    if (test)
        TestRegistry::runTest(*test, result);
    return {result.failures, result.skipped, result.getTestsRun()};
}

// A working directory of the test's own with the game's settings layer on
// the process-wide registry.
class SelfTestsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the directory is changed, as TearDown needs the old one to go back to.
        m_previous = std::filesystem::current_path();
        work = quarn::test::freshScratchDirectory("selftests");
        // The code under test opens relative paths such as "assets/levels/...", which now lead
        // into the scratch directory and not to the real assets.
        std::filesystem::current_path(work);
        registry().pushLayer("selftests");
    }
    void TearDown() override
    {
        // Goes by the name pushed in SetUp. Without it the layer would stay on the shared registry
        // for the tests that follow.
        registry().popLayer("selftests");
        std::filesystem::current_path(m_previous);
    }
    static quarn::pebblewick::settings::SettingsRegistry& registry()
    {
        return quarn::pebblewick::kernel::Settings::registryMutable();
    }
    // Takes a path relative to the scratch directory, in the same form the code under test uses.
    void write(const std::string& path, const std::string& text)
    {
        quarn::test::writeFile(work / path, text);
    }
    // A table in the form the game's tables have: a title line, the
    // language row, then one text per row.
    void writeTable(const std::string& path, const std::vector<std::string>& texts)
    {
        // The text "A rope" becomes the row "A rope" with its double quotes. Texts are put in
        // unescaped, so they should hold no double quote themselves.
        std::string table = "Texts\nen\n";
        for (const std::string& text : texts)
            table += "\"" + text + "\"\n";
        write(path, table);
    }
    // Copies the real script out of the source tree. copy_file refuses to replace a file that is
    // already there, so this can be called once per scratch directory.
    void writeRecorder()
    {
        std::filesystem::create_directories(work / "assets/scripts/tests");
        std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "assets/scripts/tests/scenariotesttable.lua",
                                   work / "assets/scripts/tests/scenariotesttable.lua");
    }

    std::filesystem::path work;

private:
    std::filesystem::path m_previous;
};

TEST_F(SelfTestsTest, TheTwentyTestsRegisterInTheirOrder)
{
    std::vector<std::string> names;
    for (TestCase* test : TestRegistry::instance().getTests())
        names.push_back(test->getName());
    // The whole list is compared, so a test that is added, dropped, renamed or moved fails here:
    // thirteen localization tests come first, then three of materials and the rope, then four of
    // matching and settings.
    const std::vector<std::string> expected = {
        "loca00introTest", "loca00introcutsceneTest", "locaRetrolevelTest", "loca01tutorialTest",
        "loca01bcliffTest", "loca02bridgeTest", "loca04pyramidTest", "loca05insideTest", "loca06endfightTest",
        "loca07outroTest", "locaFeedbackTest", "locaHintsTest", "locaMenuTest",
        "HatchMaterialWithTextureFromLambertMaterialTest", "SerializeScriptMaterialTest", "RopeVisualTest",
        "PersistentItemMatchingTest", "RegistryChainTest", "RegistryChainWithHandlersTest", "ScriptSettingsTest"};
    EXPECT_EQ(names, expected);
}

// Tests that ran nothing say so: the disabled ones always, the
// localization ones under another game than episode1, without a word.
TEST_F(SelfTestsTest, DisabledAndForeignGameTestsReportSkipped)
{
    // Any name but "episode1" makes the localization tests step aside. No tables are written in
    // this test, so one that ran anyway would have nothing to read.
    registry().setValue("game.name", "demo");
    testing::internal::CaptureStdout();
    for (const char* name : {"loca00introTest", "locaRetrolevelTest", "locaFeedbackTest", "locaHintsTest",
                             "locaMenuTest", "HatchMaterialWithTextureFromLambertMaterialTest",
                             "SerializeScriptMaterialTest", "RopeVisualTest"}) {
        const Outcome result = runRegistered(name);
        // Exactly one skip under the test's own name; a second report or another name fails.
        EXPECT_EQ(result.skipped, std::vector<std::string>{name});
        EXPECT_TRUE(result.failures.empty()) << name;
        EXPECT_EQ(result.testsRun, 1) << name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing is read or written";
}

// The cutscene walk: every script below the level's folder runs, depth
// first, ".svn" left out; each text missing from the tables counts, with
// the script that showed it.
TEST_F(SelfTestsTest, LevelTestsCountTheCutsceneTextsTheTablesLack)
{
    registry().setValue("game.name", "episode1");
    registry().setValue("game.language", "en");
    writeRecorder();
    // The level's own table and the feedback table are both consulted: "Can't cut this!" in the
    // deeper script is found only in the second.
    writeTable("assets/levels/episode1/localization/01tutorial_langtable.csv", {"Hello there", "Follow me"});
    writeTable("assets/localization/feedback_languagetable.csv", {"Can't cut this!"});
    const std::string folder = "assets/levels/episode1/cutscenes/01tutorial/";
    // 'HELLO   there' matches "Hello there", as case and runs of blanks do not count. 'Nobody
    // knows me' is the first miss.
    write(folder + "a.lua", "scenario:communicate('pellix', 'HELLO   there', 0, 1, false, 2)\n"
                            "scenario:communicate('pellix', 'Nobody knows me', 0, 1, false, 2)\n");
    // The same unknown text again, this time through level.scenario: misses are counted per use,
    // not per distinct text, which makes the total 2. The assignment to scenario.time has to pass
    // without an error.
    write(folder + "deeper/b.lua", "level.scenario:communicate('ghorm', 'Nobody knows me', 0, 1, false, 2)\n"
                                   "scenario.time = 3\nscenario:communicate('ghorm', \"Can't cut this!\")\n");
    write(folder + ".svn/c.lua", "scenario:communicate('x', 'Never looked at', 0, 1, false, 2)\n");
    // Written and removed again to leave an existing but empty folder, which has to count as 0 and
    // not as an error.
    write("assets/levels/episode1/cutscenes/00intro/.keep", "");
    std::filesystem::remove(work / "assets/levels/episode1/cutscenes/00intro/.keep");

    testing::internal::CaptureStdout();
    EXPECT_EQ(selftests::countMissingLevelTexts("01tutorial"), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    // The path in the message is relative, just as the walk built it from the working directory.
    EXPECT_NE(out.find("\nCannot find text in file \"" + folder + "a.lua\"\nNobody knows me\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nCannot find text in file \"" + folder + "deeper/b.lua\"\nNobody knows me\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Never looked at"), std::string::npos);

    EXPECT_EQ(selftests::countMissingLevelTexts("00intro"), 0) << "a level without texts";
    try {
        selftests::countMissingLevelTexts("02bridge");
        // FAIL() records the failure and returns; it throws nothing that the handler below could
        // catch.
        FAIL() << "a missing folder is no level without texts";
    } catch (const quarn::posix::SystemException& error) {
        EXPECT_EQ(error.getMessage(), "FindFirstFile() failed for directory assets/levels/episode1/cutscenes/02bridge: " +
                                          quarn::posix::formatErrorMessage(ENOENT));
    }

    // Through the test: one failure, after all messages.
    testing::internal::CaptureStdout();
    // Both misses end up as the number in a single failure, not as two failures.
    const Outcome result = runRegistered("loca01tutorialTest");
    // Ends the capture, since only one can be open at a time. The text is dropped because the
    // messages were checked above.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.failures, std::vector<std::string>{"Expected: 0 but was: result = 2"});
}

TEST_F(SelfTestsTest, FeedbackHintAndMenuTextsAreLookedUpOneByOne)
{
    registry().setValue("game.name", "episode1");
    registry().setValue("game.language", "en");
    std::vector<std::string> feedback;
    // Leaves out every occurrence of one text, so all the others are found.
    for (const std::string& text : selftests::feedbackTexts())
        if (text != "That's too far away!")
            feedback.push_back(text);
    writeTable("assets/localization/feedback_languagetable.csv", feedback);
    testing::internal::CaptureStdout();
    const Outcome result = runRegistered("locaFeedbackTest");
    const std::string out = testing::internal::GetCapturedStdout();
    // One distinct text is absent, yet the counter says 4: lookups are counted, not distinct
    // texts.
    EXPECT_EQ(result.failures, std::vector<std::string>{"Expected: 0 but was: missmatchCounter = 4"});
    EXPECT_NE(out.find("\nCannot find feedback \"That's too far away!\"\n"), std::string::npos) << out;

    // Hint 7 is not set: passed over; 22 is never asked for.
    write("assets/levels/episode1/episode1hints.lua",
          "local registry = quarn.pebblewick.kernel.Settings.registryMutable()\n"
          "registry:setValue('game.loadingscreen.hint1', 'Cut the stones')\n"
          "registry:setValue('game.loadingscreen.hint2', 'Jump higher')\n"
          "registry:setValue('game.loadingscreen.hint22', 'Never asked')\n");
    // Hint 1 matches this row in spite of its case and its double blank, so hint 2 is the one
    // miss.
    writeTable("assets/localization/hints_languagetable.csv", {"cut the  STONES"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(selftests::countMissingHintTexts(), 1);
    const std::string hints = testing::internal::GetCapturedStdout();
    EXPECT_NE(hints.find("\nCannot find hint text \"Jump higher\"\n"), std::string::npos) << hints;
    EXPECT_EQ(hints.find("Cannot find hint text \"Cut"), std::string::npos) << "case and blanks do not count";

    writeTable("assets/localization/menu_languagetable.csv", {"A rope"});
    testing::internal::CaptureStdout();
    // The caller hands in the menu texts here. The comparison of the whole output also shows that
    // the found "A rope" prints nothing.
    EXPECT_EQ(selftests::countMissingMenuTexts({"A rope", "A rocket"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nCannot find menu text \"A rocket\"\n");
}

// The self test matches at 200 thousandths; the save point's own matching
// at 100 does not; another type never does.
TEST_F(SelfTestsTest, ItemMatchingTolerances)
{
    EXPECT_TRUE(runRegistered("PersistentItemMatchingTest").failures.empty());
    using quarn::pebblewick::persistence::PersistentSavePoint;
    const PersistentSavePoint::ItemRecord record = PersistentSavePoint::makeItemRecord(
        quarn::math::Vector(-1000.0f, 42.0f, 0.1f), quarn::pebblewick::Item::IDENTIFIER);
    quarn::core::RefPtr<quarn::pebblewick::Item> item(new quarn::pebblewick::Item());
    quarn::core::RefPtr<quarn::objects::Node> node(new quarn::objects::Node());
    // Each coordinate is 0.1 off the record, which is 100 thousandths along an axis or about 173
    // in a straight line: 200 takes it and 100 does not.
    node->setTranslationXYZ(-999.9f, 42.1f, 0.0f);
    item->setNode(node.get());
    EXPECT_TRUE(record.matches(*item, 200));
    EXPECT_FALSE(record.matches(*item, 100));
    // A copy that differs in nothing but the type. Its position still matches at 200, so the type
    // alone decides.
    PersistentSavePoint::ItemRecord other = record;
    other.type = quarn::core::Identifier("tape").code();
    EXPECT_FALSE(other.matches(*item, 200));
}

TEST_F(SelfTestsTest, SettingsTestsPassOnTheRegistryAndTheSettingsModule)
{
    std::filesystem::create_directories(work / "assets/scripts");
    std::filesystem::copy_file(std::filesystem::path(QUARN_SOURCE_DIR) / "assets/scripts/settings.lua",
                               work / "assets/scripts/settings.lua");
    for (const char* name : {"RegistryChainTest", "RegistryChainWithHandlersTest", "ScriptSettingsTest"})
        EXPECT_TRUE(runRegistered(name).failures.empty()) << name;
    // The self tests write to the process-wide registry and leave their values there, where they
    // can be read after the run.
    EXPECT_EQ(registry().getValue("a.b.c"), "x");
    EXPECT_EQ(registry().getValue("test"), "42");
}

} // namespace
