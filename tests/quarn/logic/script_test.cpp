/*
 * Tests loading, running and calling scripts with a small language registered for the purpose. A
 * file name's extension selects the script class, the source comes from an in-memory asset
 * provider, and the script notes what it did in static counters and a journal that are reset
 * before each test. Parse errors pass through a handler that decides between reloading and
 * throwing on. Script actions and script controllers are then tested as callers of such scripts.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/core/controllable.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/parseexception.h"
#include "quarn/logic/scriptaction.h"
#include "quarn/logic/scriptcontroller.h"
#include "quarn/logic/valuemap.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::logic {
namespace {

// A language of our own for the tests, reading ".tst" files. Running notes
// the source in a journal; calling notes the function and its arguments.
// While parseFailures is above zero, run and call fail with a parse error.
class TestScript : public Script
{
public:
    // Static because the loader creates the script objects itself; the tests read the results
    // without needing to reach the object.
    static inline std::vector<std::string> journal;
    static inline int loads = 0;
    static inline int parseFailures = 0;

    // A name counts as defined when it appears anywhere in the source, even inside a longer word.
    bool isDefined(const std::string& name) override { return m_source.find(name) != std::string::npos; }

protected:
    void loadCodeImpl(const char* code, std::size_t length, const std::string&) override
    {
        m_source.assign(code, length);
        ++loads;
    }
    void runImpl() override
    {
        failIfAsked();
        journal.push_back("run " + m_source);
    }
    // The argument list is dereferenced without a check and must not be null, while the result may
    // be. The returned value is the number of arguments, so a call with two gives 2.
    void callImpl(const std::string& name, const ParameterList* arguments, quarn::reflect::Value* result) override
    {
        failIfAsked();
        std::string entry = "call " + name;
        for (const quarn::reflect::Value& argument : *arguments)
            entry += " " + argument.toString();
        journal.push_back(entry);
        if (result)
            *result = quarn::reflect::Value(static_cast<int>(arguments->size()));
    }

private:
    // Counts down before throwing, so a value of 2 makes two attempts fail and lets the third
    // through. It runs ahead of the journal entry, which keeps failed attempts out of the journal.
    void failIfAsked()
    {
        if (parseFailures > 0) {
            --parseFailures;
            throw quarn::io::ParseException("unexpected symbol", QUARN_SOURCE_POSITION);
        }
    }

    std::string m_source;
};

// Counts its questions and answers as told.
class AnsweringHandler : public quarn::io::ParseExceptionHandler
{
public:
    explicit AnsweringHandler(bool answer) : m_answer(answer) {}
    bool handle(const quarn::io::ParseException&) override
    {
        ++questions;
        return m_answer;
    }
    int questions = 0;

private:
    bool m_answer;
};

class ScriptTest : public ::testing::Test
{
protected:
    // Registration with the reflector is done once for the suite. The annotation's "tst" is what
    // links the file extension to this class.
    static void SetUpTestSuite()
    {
        quarn::reflect::Reflector<TestScript>("quarn::logic::test::TestScript")
            .base<Script>()
            .constructor<>()
            .annotate(new quarn::serialize::SerializationAnnotation(false, false, false, {"tst"}));
    }

    void SetUp() override
    {
        m_files = new quarn::assets::providers::VirtualAssetProvider;
        // The text belongs to the static s_files, so the pointers handed over stay valid for as
        // long as the provider is used.
        for (const auto& [name, text] : s_files)
            m_files->addBuffer(name, text.data(), static_cast<std::uint32_t>(text.size()));
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_files);
        TestScript::journal.clear();
        TestScript::loads = 0;
        TestScript::parseFailures = 0;
    }
    // The asset manager is shared by the whole process; a provider left registered would still
    // serve its files to later tests.
    void TearDown() override { quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_files.get()); }

    // One name is in capitals to test the extension match. The word "evaluate" in b.tst makes
    // isDefined("evaluate") true for that script and not for the others.
    static inline const std::vector<std::pair<std::string, std::string>> s_files = {
        {"scripts/a.tst", "alpha"}, {"scripts/LEVEL.TST", "level"}, {"scripts/b.tst", "beta evaluate"}};
    quarn::assets::providers::VirtualAssetProviderRefPtr m_files;
};

// Reduces a load to one text that can be compared: the exception's message, or "loaded" when
// nothing was thrown.
std::string messageOf(const std::string& fileName)
{
    try {
        ScriptRefPtr script(Script::loadFromFile(fileName));
    } catch (const quarn::core::Exception& e) {
        return e.getMessage();
    }
    return "loaded";
}

TEST_F(ScriptTest, TheExtensionChoosesTheLanguage)
{
    ScriptRefPtr script(Script::loadFromFile("scripts/a.tst"));
    ASSERT_NE(nullptr, dynamic_cast<TestScript*>(script.get()));
    EXPECT_EQ(1, script->getReferenceCount()) << "the caller takes the only reference";
    script->run();
    ScriptRefPtr capitals(Script::loadFromFile("scripts/LEVEL.TST"));
    ASSERT_NE(nullptr, dynamic_cast<TestScript*>(capitals.get()));
    capitals->run();
    EXPECT_EQ((std::vector<std::string>{"run alpha", "run level"}), TestScript::journal);

    // No dot, nothing after the dot, and an unknown extension. None of these files exists either,
    // so the message also shows that the language is settled before the file is opened.
    for (const char* name : {"scripts/noextension", "scripts/a.", "scripts/a.nolanguage"})
        EXPECT_EQ(std::string("Couldn't detect script language for file '") + name + "'!", messageOf(name));

    try {
        Script::loadFromFile("scripts/missing.tst");
        FAIL() << "a missing file loads nothing";
    } catch (const quarn::io::IOException& e) {
        EXPECT_EQ("scripts/missing.tst", e.getFileName());
    }

    // Loads and runs in one call, leaving no script object for the caller to hold.
    Script::runScript("scripts/b.tst");
    EXPECT_EQ("run beta evaluate", TestScript::journal.back());
}

TEST_F(ScriptTest, CallsPassArgumentsAndReturnTheResult)
{
    ScriptRefPtr script(Script::loadFromFile("scripts/a.tst"));
    Script::ParameterList arguments{quarn::reflect::Value(1), quarn::reflect::Value(std::string("two"))};
    EXPECT_EQ(2, script->call("f", arguments).getValue<int>());
    // A null argument list reaches callImpl as an empty one, since the journal shows the bare
    // name.
    script->callFunction("g", nullptr, 3);
    EXPECT_EQ((std::vector<std::string>{"call f 1 two", "call g"}), TestScript::journal);
    EXPECT_TRUE(script->isDefined("alpha"));
    EXPECT_FALSE(script->isDefined("omega"));
}

TEST_F(ScriptTest, AParseErrorIsThrownOnWithTheSourceNameByDefault)
{
    ScriptRefPtr script(Script::loadFromFile("scripts/a.tst"));
    TestScript::parseFailures = 1;
    try {
        script->run();
        FAIL() << "the default handler throws the parse error on";
    } catch (const quarn::io::ParseException& e) {
        // TestScript throws without a file name, so the name found here was added on the way out
        // by Script.
        EXPECT_EQ("scripts/a.tst", e.getFileName());
    }
    EXPECT_EQ(1, TestScript::loads);
}

TEST_F(ScriptTest, AHandlerMayAskForReloadsButNotForEver)
{
    ScriptRefPtr script(Script::loadFromFile("scripts/a.tst"));
    // The handlers live on the stack and the script merely borrows them, so a handler must exist
    // whenever the script runs or calls.
    AnsweringHandler retry(true);
    script->setParseExceptionHandler(&retry);
    // The first try and the one after the first reload fail, the third succeeds: two questions,
    // and one initial load plus two reloads make three.
    TestScript::parseFailures = 2;
    script->run();
    EXPECT_EQ(2, retry.questions);
    EXPECT_EQ(3, TestScript::loads) << "reloaded before each new try";
    EXPECT_EQ("run alpha", TestScript::journal.back());

    // A source that never parses: the loop gives up.
    TestScript::parseFailures = 1000;
    EXPECT_THROW(script->call("f", {}), quarn::io::ParseException);
    // The count continues from the 2 above. The 1000 failures only have to outnumber the permitted
    // retries.
    EXPECT_EQ(2 + Script::MAX_PARSE_RETRIES, retry.questions);

    AnsweringHandler refuse(false);
    script->setParseExceptionHandler(&refuse);
    TestScript::parseFailures = 1;
    EXPECT_THROW(script->run(), quarn::io::ParseException);
    EXPECT_EQ(1, refuse.questions);
}

TEST_F(ScriptTest, AScriptActionLoadsOnceWhenCachingAndAtEachPerformOtherwise)
{
    ScriptActionRefPtr action(new ScriptAction);
    action->perform(); // no script and no file: nothing
    action->setSourceFilename("scripts/a.tst");
    EXPECT_EQ(1, TestScript::loads) << "caching loads at once";
    action->perform();
    // Setting the name it already has does not reload, so the count stays at 1.
    action->setSourceFilename("scripts/a.tst");
    action->perform();
    EXPECT_EQ(1, TestScript::loads);
    EXPECT_EQ((std::vector<std::string>{"run alpha", "run alpha"}), TestScript::journal);

    // Without caching, two performs add two loads, 1 to 3. Switching caching back on loads at once
    // for 4, and a different file name makes 5.
    action->setCacheScript(false);
    action->perform();
    action->perform();
    EXPECT_EQ(3, TestScript::loads);
    action->setCacheScript(true);
    EXPECT_EQ(4, TestScript::loads);
    action->setSourceFilename("scripts/b.tst");
    EXPECT_EQ(5, TestScript::loads);

    action->setFunctionName("f");
    action->addFunctionArgument(quarn::reflect::Value(7));
    // With a function name set, perform calls that function and no longer runs the whole source.
    action->perform();
    EXPECT_EQ("call f 7", TestScript::journal.back());

    std::ostringstream withFunction;
    action->dump(withFunction);
    EXPECT_EQ("Script: scripts/b.tst.f\n", withFunction.str());
    action->setFunctionName("");
    std::ostringstream withoutFunction;
    action->dump(withoutFunction);
    EXPECT_EQ("Script: scripts/b.tst\n", withoutFunction.str());

    // The argument list comes along as well, not just the script.
    ScriptActionRefPtr copy(new ScriptAction(*action));
    EXPECT_EQ(action->script(), copy->script()) << "a copy shares the script";
    EXPECT_EQ(1u, copy->getFunctionArguments().size());
}

TEST_F(ScriptTest, ScriptActionArgumentsKeepCountedObjectsAlive)
{
    ScriptActionRefPtr action(new ScriptAction);
    ValueMap* map = new ValueMap;
    ValueMapRefPtr holder(map);
    action->addFunctionArgument(quarn::reflect::Value(map));
    action->addFunctionArgument(quarn::reflect::Value(3));
    action->addFunctionArgument(quarn::reflect::Value(map));
    // One reference from holder and one from each of the two map arguments. Removal then takes out
    // both equal entries, not just the first, which leaves holder's.
    EXPECT_EQ(3, map->getReferenceCount());
    action->removeFunctionArgument(quarn::reflect::Value(map));
    EXPECT_EQ(1, map->getReferenceCount());
    ASSERT_EQ(1u, action->getFunctionArguments().size());
    EXPECT_EQ(3, action->getFunctionArguments()[0].getValue<int>());

    action->addFunctionArgument(quarn::reflect::Value(map));
    holder = nullptr;
    EXPECT_EQ(1, map->getReferenceCount()) << "the argument alone keeps it";
    // Releases the last reference, so the raw map pointer must not be used after this.
    action->clearFunctionArguments();
}

TEST_F(ScriptTest, AScriptControllerCallsEvaluateWithItsControllable)
{
    quarn::core::ControllerRefPtr keep(new ScriptController);
    auto* controller = static_cast<ScriptController*>(keep.get());
    quarn::core::Controllable owner;
    controller->evaluate(1.0, 0.1); // no script: nothing
    controller->setScript(Script::loadFromFile("scripts/b.tst"));
    owner.addController(controller);
    // The script receives the step before the time, and a negative step arrives as 0: (2.5, -0.01)
    // becomes "0 2.5".
    owner.update(2.5, -0.01);
    ASSERT_EQ(1u, TestScript::journal.size());
    std::ostringstream expected;
    // The cast to Controllable* gives the value the static type that the expected text is formed
    // from; the journal entry has to match it exactly.
    expected << "call evaluate " << quarn::reflect::Value(static_cast<quarn::core::Controllable*>(&owner)).toString()
             << " 0 2.5";
    EXPECT_EQ(expected.str(), TestScript::journal[0]);

    // Moved to another controllable, it names the new one.
    quarn::core::Controllable other;
    other.addController(controller);
    other.update(3.0, 0.5);
    std::ostringstream moved;
    moved << "call evaluate " << quarn::reflect::Value(static_cast<quarn::core::Controllable*>(&other)).toString()
          << " 0.5 3";
    EXPECT_EQ(moved.str(), TestScript::journal[1]);
    other.removeAllControllers();
}

} // namespace
} // namespace quarn::logic
