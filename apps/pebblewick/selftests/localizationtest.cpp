// The localization self tests: every text the game shows in English must be
// in the language table that translates it.
#include <string>
#include <vector>

#include "apps/pebblewick/selftests/localizationcheck.h"
#include "apps/pebblewick/tests/testcase.h"
#include "apps/pebblewick/tests/testcheck.h"
#include "apps/pebblewick/tests/testresult.h"

#ifdef PEBBLEWICK_WITH_BOARD_SCREENS
#include "apps/pebblewick/menu/possessions.h"
#endif

namespace quarn::pebblewick::selftests {

namespace {

using quarn::unittest::TestCase;
using quarn::unittest::TestResult;

// The tables exist for one game only; under another the tests say so
// rather than passing without having looked.
bool skippedForOtherGame(TestCase& test, TestResult& testResult)
{
    // Returning false lets the caller go on to its count. Returning true means the skip is already
    // recorded, so the caller has to return at once and must not add a result of its own.
    if (isEpisode1Game())
        return false;
    // The entry goes under the name of the test passed in, so under another game each test here
    // still shows up singly in the results.
    testResult.addSkipped(test.getName(), "the language tables are those of the game episode1");
    return true;
}

// The cutscene texts of one level.
class LevelTextsTest : public TestCase
{
public:
    // The name is what the results list; the level is the key for the lookup. The two are
    // independent strings, so a new level test has to get both right: "loca01bcliffTest" goes with
    // "01bcliff".
    LevelTextsTest(const std::string& name, const std::string& level) : TestCase(name), m_level(level) {}
    void run(TestResult& testResult) override
    {
        // Has to come before the count, which throws when the level's cutscene directory is
        // missing; under another game that would turn a skip into an exception.
        if (skippedForOtherGame(*this, testResult))
            return;
        // A count rather than a yes or no: with three texts missing the check compares 0 with 3,
        // and the three texts themselves are on the standard output. A missing directory or a
        // failing script leaves run by exception, before the check.
        const int result = countMissingLevelTexts(m_level);
        QUARN_CHECK_EQUAL(0, result);
    }

private:
    std::string m_level;
};

class loca00introTest : public LevelTextsTest
{
public:
    loca00introTest() : LevelTextsTest("loca00introTest", "00intro") {}
};

class loca00introcutsceneTest : public LevelTextsTest
{
public:
    loca00introcutsceneTest() : LevelTextsTest("loca00introcutsceneTest", "00introcutscene") {}
};

class locaRetrolevelTest : public LevelTextsTest
{
public:
    locaRetrolevelTest() : LevelTextsTest("locaRetrolevelTest", "retrolevel") {}
};

class loca01tutorialTest : public LevelTextsTest
{
public:
    loca01tutorialTest() : LevelTextsTest("loca01tutorialTest", "01tutorial") {}
};

class loca01bcliffTest : public LevelTextsTest
{
public:
    loca01bcliffTest() : LevelTextsTest("loca01bcliffTest", "01bcliff") {}
};

class loca02bridgeTest : public LevelTextsTest
{
public:
    loca02bridgeTest() : LevelTextsTest("loca02bridgeTest", "02bridge") {}
};

class loca04pyramidTest : public LevelTextsTest
{
public:
    loca04pyramidTest() : LevelTextsTest("loca04pyramidTest", "04pyramid") {}
};

class loca05insideTest : public LevelTextsTest
{
public:
    loca05insideTest() : LevelTextsTest("loca05insideTest", "05inside") {}
};

class loca06endfightTest : public LevelTextsTest
{
public:
    loca06endfightTest() : LevelTextsTest("loca06endfightTest", "06endfight") {}
};

class loca07outroTest : public LevelTextsTest
{
public:
    loca07outroTest() : LevelTextsTest("loca07outroTest", "07outro") {}
};

// Needs no level, so it derives from TestCase directly and repeats the guard that LevelTextsTest
// has for the level tests.
class locaFeedbackTest : public TestCase
{
public:
    locaFeedbackTest() : TestCase("locaFeedbackTest") {}
    void run(TestResult& testResult) override
    {
        if (skippedForOtherGame(*this, testResult))
            return;
        const int missmatchCounter = countMissingFeedbackTexts();
        QUARN_CHECK_EQUAL(0, missmatchCounter);
    }
};

class locaHintsTest : public TestCase
{
public:
    locaHintsTest() : TestCase("locaHintsTest") {}
    void run(TestResult& testResult) override
    {
        if (skippedForOtherGame(*this, testResult))
            return;
        // Covers a fixed range of hint numbers, so a hint numbered 22 would go unnoticed until
        // countMissingHintTexts is extended.
        const int missmatchCounter = countMissingHintTexts();
        QUARN_CHECK_EQUAL(0, missmatchCounter);
    }
};

// Unlike the other tests it collects the texts itself and hands them over, because the possessions
// screen is compiled in under PEBBLEWICK_WITH_BOARD_SCREENS alone.
class locaMenuTest : public TestCase
{
public:
    locaMenuTest() : TestCase("locaMenuTest") {}
    void run(TestResult& testResult) override
    {
        if (skippedForOtherGame(*this, testResult))
            return;
#ifdef PEBBLEWICK_WITH_BOARD_SCREENS
        // The RefPtr keeps the screen alive to the end of run, beyond the loop that reads its
        // texts.
        quarn::core::RefPtr<Possessions> possessions(new Possessions(nullptr));
        std::vector<std::string> descriptions;
        // The item half of each pair is not needed; the text half is copied, so descriptions does
        // not depend on the screen afterwards.
        for (const auto& [item, text] : possessions->getItemTexts())
            descriptions.push_back(text);
        const int missmatchCounter = countMissingMenuTexts(descriptions);
        QUARN_CHECK_EQUAL(0, missmatchCounter);
#else
        // Reached under episode1 only, since the guard above has returned otherwise; the test
        // therefore records one skip, never two.
        testResult.addSkipped(getName(), "the possessions screen is not part of this build");
#endif
    }
};

// One object each, in the order they run.
loca00introTest s_loca00intro;
// Objects at namespace scope in one file are constructed from top to bottom, so moving a
// definition changes the order. A test class without an object here is never constructed and so
// never runs.
loca00introcutsceneTest s_loca00introcutscene;
locaRetrolevelTest s_locaRetrolevel;
loca01tutorialTest s_loca01tutorial;
loca01bcliffTest s_loca01bcliff;
loca02bridgeTest s_loca02bridge;
loca04pyramidTest s_loca04pyramid;
loca05insideTest s_loca05inside;
loca06endfightTest s_loca06endfight;
loca07outroTest s_loca07outro;
locaFeedbackTest s_locaFeedback;
locaHintsTest s_locaHints;
locaMenuTest s_locaMenu;

} // namespace

} // namespace quarn::pebblewick::selftests
