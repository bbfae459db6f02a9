/*
 * Runs small Lua scripts through ScriptEntity and its derived types Level and HighScore, and
 * checks how script results become return codes, exceptions and log lines. A fixture serves the
 * scripts from memory through the shared AssetManager, so setting a script path on an entity is
 * enough to load one. The update tests call back into the loaded script to read what it recorded.
 * The last tests cover which parts clones share, what a level's shutdown() releases, and that a
 * script can use members of the derived type.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/core/exception.h"
#include "quarn/framework/highscore.h"
#include "quarn/framework/level.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "tests/support/logcapture.h"

namespace quarn::framework {
namespace {

using quarn::test::LogCapture;

// Adds nothing but clone() by copy construction, so the tests see the behaviour of ScriptEntity
// itself.
class TestEntity : public ScriptEntity
{
public:
    TestEntity* clone() const override { return new TestEntity(*this); }
};

// Lua scripts served from memory under their names.
class ScriptEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_assets = new quarn::assets::providers::VirtualAssetProvider;
        // The provider gets pointers into m_scripts. That member is declared before m_assets and
        // so is destroyed after it, which keeps the texts alive as long as the fixture's own
        // reference.
        for (const auto& [name, text] : m_scripts)
            m_assets->addBuffer(name, text.data(), static_cast<std::uint32_t>(text.size()));
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_assets);
        entity = new TestEntity;
        entity->setName("hero");
    }
    void TearDown() override
    {
        // The AssetManager is shared between tests, so the provider must not stay registered after
        // its fixture.
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_assets.get());
    }

    // The message of the exception the call throws; empty when none.
    template <class F> static std::string failure(F call)
    {
        // Catches only what derives from std::exception; anything else goes on to the test
        // framework and fails the test.
        try {
            call();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }

    quarn::core::RefPtr<TestEntity> entity;

private:
    // The files differ in what init and shutdown return, and nothing.lua has no shutdown at all.
    // update.lua keeps the arguments of each call in a global table and offers functions to read
    // them back, counting from 1 as Lua does.
    const std::vector<std::pair<std::string, std::string>> m_scripts = {
        {"three.lua", "function init(e) return 3 end\nfunction shutdown(e) return 2 end"},
        {"nothing.lua", "function init(e) end"},
        {"zero.lua", "function init(e) return 0 end\nfunction shutdown(e) return 0 end"},
        {"yes.lua", "function init(e) return true end\nfunction shutdown(e) return true end"},
        {"no.lua", "function init(e) return false end\nfunction shutdown(e) return false end"},
        {"text.lua", "function init(e) return 'no map' end\nfunction shutdown(e) return 'stuck' end"},
        {"empty.lua", "function init(e) return '' end"},
        {"other.lua", "function init(e) return {} end\nfunction shutdown(e) return {} end"},
        {"update.lua",
         "calls = {}\nfunction update(e, step, time) calls[#calls + 1] = {e, step, time} end\n"
         "function count() return #calls end\n"
         "function stepOf(i) return calls[i][2] end\nfunction timeOf(i) return calls[i][3] end\n"
         "function sameEntity(i) return calls[i][1] == calls[1][1] end"},
        {"noupdate.lua", "x = 1"},
        {"table.lua", "function init(e) e.entryCount = 2; e:submit(7, 'zed'); return e:getRank(7) end"},
    };
    quarn::core::RefPtr<quarn::assets::providers::VirtualAssetProvider> m_assets;
};

TEST_F(ScriptEntityTest, InitResultsDecideSuccessOrFailure)
{
    const std::string prefix = "Error during initialization of entity 'hero'";
    struct Case
    {
        const char* script;
        int result;
        std::string error;
    };
    // A number becomes the return code, while no result, true or a table counts as 0. False fails
    // without a reason and a string fails with itself as the reason, even an empty one, which
    // leaves the bare ": " at the end.
    const std::vector<Case> cases = {
        {"zero.lua", 0, ""},
        {"nothing.lua", 0, ""},
        {"yes.lua", 0, ""},
        {"other.lua", 0, ""},
        {"three.lua", 3, ""},
        {"no.lua", 0, prefix + "!"},
        {"text.lua", 0, prefix + ": no map"},
        {"empty.lua", 0, prefix + ": "},
    };
    for (const Case& c : cases) {
        entity->setInitScriptPath(c.script);
        // Stays at -1 if initialize() throws or returns nothing useful, so a real 0 can be told
        // apart; it is compared only for cases without an error.
        int result = -1;
        EXPECT_EQ(failure([&] { result = entity->initialize(); }), c.error) << c.script;
        if (c.error.empty()) {
            EXPECT_EQ(result, c.result) << c.script;
        }
    }
}

TEST_F(ScriptEntityTest, InitLogsItsOutcome)
{
    LogCapture log;
    // A nonzero code is still a success for init, but it is logged with its number instead of the
    // word successfully.
    entity->setInitScriptPath("three.lua");
    entity->initialize();
    EXPECT_TRUE(log.contains("Initializing: ")) << log.text();
    EXPECT_TRUE(log.contains("hero: Init finished with return code 3")) << log.text();
    entity->setInitScriptPath("zero.lua");
    entity->initialize();
    EXPECT_TRUE(log.contains("hero: Init finished successfully")) << log.text();
}

TEST_F(ScriptEntityTest, WithoutInitScriptNothingRuns)
{
    LogCapture log;
    // An entity without a script is valid: it reports 0, and neither call writes to the log.
    EXPECT_EQ(entity->initialize(), 0);
    entity->shutdown();
    EXPECT_EQ(entity->getInitScript(), nullptr);
    EXPECT_EQ(log.text(), "");
}

TEST_F(ScriptEntityTest, ShutdownResultsDecideSuccessOrFailure)
{
    const std::string prefix = "Error during deinitialization of entity 'hero'";
    // Numbers mean something else here than for init: any nonzero result is an error, so the 2
    // from three.lua throws as Error #2. shutdown() needs no initialize() before it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"zero.lua", ""},         {"yes.lua", ""},
        {"other.lua", ""},        {"three.lua", prefix + ": Error #2"},
        {"no.lua", prefix + "!"}, {"text.lua", prefix + ": stuck"},
    };
    for (const auto& [script, error] : cases) {
        entity->setInitScriptPath(script);
        EXPECT_EQ(failure([&] { entity->shutdown(); }), error) << script;
    }
}

TEST_F(ScriptEntityTest, ShutdownWithoutTheFunctionDoesNothing)
{
    LogCapture log;
    // This script has init only, so shutdown() finds nothing to call and does not even announce
    // the cleanup.
    entity->setInitScriptPath("nothing.lua");
    entity->shutdown();
    EXPECT_FALSE(log.contains("Cleaning up")) << log.text();
    entity->setInitScriptPath("zero.lua");
    entity->shutdown();
    EXPECT_TRUE(log.contains("Cleaning up 'hero'...")) << log.text();
}

TEST_F(ScriptEntityTest, UpdateHandsOverEntityClampedStepAndTime)
{
    entity->setUpdateScriptPath("update.lua");
    EXPECT_EQ(entity->getUpdateScriptPath(), "update.lua");
    // C++ takes the time first and the step second, while the script receives the entity, the step
    // and then the time. The negative step of the second call arrives as 0.
    entity->update(1.5, 0.25);
    entity->update(2.5, -1.0);
    // The script object keeps its global state between calls, so its helper functions can report
    // what update() stored.
    quarn::logic::Script* script = entity->getUpdateScript();
    EXPECT_EQ(script->call("count", {}).getValue<double>(), 2.0);
    EXPECT_EQ(script->call("stepOf", {quarn::reflect::Value(1)}).getValue<double>(), 0.25);
    EXPECT_EQ(script->call("stepOf", {quarn::reflect::Value(2)}).getValue<double>(), 0.0);
    EXPECT_EQ(script->call("timeOf", {quarn::reflect::Value(2)}).getValue<double>(), 2.5);
    EXPECT_TRUE(script->call("sameEntity", {quarn::reflect::Value(2)}).getValue<bool>());

    // An empty path drops the script, and the update() below must then do nothing instead of
    // calling through a null pointer.
    entity->setUpdateScriptPath("");
    EXPECT_EQ(entity->getUpdateScript(), nullptr);
    EXPECT_EQ(entity->getUpdateScriptPath(), "");
    entity->update(3.0, 1.0);

    // A script without "update" is kept but not called.
    entity->setUpdateScriptPath("noupdate.lua");
    entity->update(3.0, 1.0);
}

TEST_F(ScriptEntityTest, CopyDrawsANewNumberAndSharesTheUpdateScript)
{
    entity->setInitScriptPath("zero.lua");
    entity->setUpdateScriptPath("update.lua");
    quarn::core::RefPtr<ScriptEntity> copy = entity->clone();
    EXPECT_NE(copy->getId(), entity->getId());
    EXPECT_EQ(copy->getName(), "hero");
    EXPECT_EQ(copy->getInitScriptPath(), "zero.lua");
    // The same script object, not a second load, so original and copy work on one set of Lua
    // globals.
    EXPECT_EQ(copy->getUpdateScript(), entity->getUpdateScript());
}

TEST_F(ScriptEntityTest, LevelShutdownDropsScenesAndClonesShareThem)
{
    LevelRefPtr level = new Level;
    level->setPath("levels/forest");
    // shutdown() below runs this script's shutdown function, whose 0 lets the call finish without
    // an exception.
    level->setInitScriptPath("zero.lua");
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
    quarn::objects::NodeRefPtr welcome = new quarn::objects::Node;
    level->setRoot(root.get());
    // One node stands in for three scenes, so the level holds several references to it and
    // dropping one must not affect the others.
    level->setWelcomeScene(welcome.get());
    level->setSuccessScene(welcome.get());
    level->setFailureScene(welcome.get());
    quarn::input::InputBindingSet* bindings = level->getBindings();
    ASSERT_NE(bindings, nullptr);

    // Cloning is shallow: scenes, timer and bindings are the same objects as in the original.
    LevelRefPtr clone = level->clone();
    EXPECT_EQ(clone->getRoot(), root.get());
    EXPECT_EQ(clone->getWelcomeScene(), welcome.get());
    EXPECT_EQ(clone->getTimer(), level->getTimer());
    EXPECT_EQ(clone->getBindings(), bindings);
    EXPECT_EQ(clone->getPath(), "levels/forest");

    // Releases the clone's scenes and gives it a new set of bindings in place of the shared one,
    // while the path and timer stay.
    clone->shutdown();
    EXPECT_EQ(clone->getRoot(), nullptr);
    EXPECT_EQ(clone->getWelcomeScene(), nullptr);
    EXPECT_EQ(clone->getSuccessScene(), nullptr);
    EXPECT_EQ(clone->getFailureScene(), nullptr);
    EXPECT_NE(clone->getBindings(), nullptr);
    EXPECT_NE(clone->getBindings(), bindings);
    EXPECT_EQ(clone->getPath(), "levels/forest");
    EXPECT_EQ(clone->getTimer(), level->getTimer());
    // The original keeps its own references.
    EXPECT_EQ(level->getRoot(), root.get());
    // Changing the clone must not reach the level it came from.
    EXPECT_EQ(level->getWelcomeScene(), welcome.get());
    EXPECT_EQ(level->getBindings(), bindings);
}

TEST_F(ScriptEntityTest, InitScriptSeesTheDerivedEntity)
{
    // Installed before the table is created and taken away only after the table is released at the
    // end.
    auto* display = new quarn::graphics::NullDisplay;
    quarn::graphics::Display::setInstance(display);
    display->setViewport(quarn::graphics::Viewport(0, 0, 640, 480));
    HighScoreRefPtr table = new HighScore;
    // The script sets entryCount and calls submit and getRank, which works only if it is handed
    // the HighScore and not just its ScriptEntity base.
    table->setInitScriptPath("table.lua");
    // Rows 7 and 0: a second 7 would stand below the first.
    EXPECT_EQ(table->initialize(), 2);
    ASSERT_EQ(table->getEntryCount(), 2);
    // Rows are kept highest first, so the submitted 7 stands above the remaining 0.
    EXPECT_EQ(table->getEntries()[0].name, "zed");
    table = nullptr;
    quarn::graphics::Display::setInstance(nullptr);
}

} // namespace
} // namespace quarn::framework
