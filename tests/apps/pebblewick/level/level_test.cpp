/*
 * Follows a level from construction through loading, play and pausing to its take-down, and checks
 * what exists at each point. Most tests build on LevelFixture: loadedLevel() hands over a level
 * that has finished loading, while addLevel() gives one that the test itself takes through init(),
 * STAGE_LOADING and loadStep(). Settings, scripts and passes that loading reads must therefore be
 * in place before that. The fixture's events list records the order of the building hooks.
 * Take-down is deactivateStage() followed by processDeactivations(), and tests that change global
 * state, such as the load clock or the retail flag, put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/pebblewick/helpers/guiintegration.h"
#include "apps/pebblewick/level/developinputcontroller.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/levelendscreen.h"
#include "apps/pebblewick/level/levelinputcontroller.h"
#include "apps/pebblewick/stage/parallelspaceupdater.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/framework/console.h"
#include "quarn/framework/profilerrenderpass.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"
#include "quarn/scene/scene.h"
#include "quarn/visuals/text.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/support/logcapture.h"

namespace {

using quarn::pebblewick::Level;
using quarn::pebblewick::Stage;
using quarn::pebblewick::test::LevelFixture;
using quarn::pebblewick::test::TestLevel;

// Every line in the text, in this order.
void expectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    // The search resumes behind the previous match, which enforces the order and makes a repeated
    // line need a second occurrence. For "ab ab" and the lines "ab", "ab" the matches are at 0 and
    // 3; restarting at 0 would count the first one twice.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = text.find(line, at);
        // A failed ASSERT returns from this helper only, so the calling test carries on. It also
        // stops npos from being used to compute the next start.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
        at = found + line.size();
    }
}

// Needs no fixture, since the constructor alone is under test. The uniform manager is there from
// the beginning, whereas the world model and the space stay null until loading.
TEST(LevelConstruction, StartsInactiveWithStatisticsVisibleAndNothingBuilt)
{
    quarn::core::RefPtr<Level> level(new Level("tutorial", "tutorial.lua"));
    EXPECT_TRUE(level->isLevel());
    EXPECT_EQ(level->getState(), Level::STAGE_INACTIVE);
    EXPECT_TRUE(level->isStatisticsVisible());
    EXPECT_EQ(level->getResourcesPending(), 0);
    EXPECT_EQ(level->getWorldModel(), nullptr);
    EXPECT_EQ(level->getSpace(), nullptr);
    EXPECT_EQ(level->getNextLevel(), nullptr);
    EXPECT_NE(level->getUniformManager(), nullptr);
}

using LevelLoadingTest = LevelFixture;

TEST_F(LevelLoadingTest, FinishLoadingBuildsEverythingInOrderAndDeinitTakesItDown)
{
    // The capture has to exist before loadedLevel(), because the lines checked below are logged
    // while the level loads.
    quarn::test::LogCapture log;
    TestLevel* level = loadedLevel();

    EXPECT_EQ(events,
              (std::vector<std::string>{"finishLoading", "createSpace 0", "initRenderer", "initSoundSystem",
                                        "initContent", "initInput", "initUpdateables", "initPlayerProfile"}));
    // The last entry stops right before the measured time, which differs from run to run.
    expectInOrder(log.text(), {"Init: stage 'tutorial'", "Init: renderer", "Init: soundSystem",
                               "Init: content", "Init: input", "Init: updateables", "Init: player profile",
                               "Init stage 'tutorial' complete.", "Level 'tutorial' loaded in "});
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADINGCOMPLETE);

    // The world first, then the scheduler, the scene root and the two
    // controllers of the level's input.
    const std::vector<quarn::core::Updateable*>& logic = level->getLogicUpdateables().getUpdateables();
    // An ASSERT, because the five entries are indexed below. Their order is part of the check, not
    // just their presence.
    ASSERT_EQ(logic.size(), 5u);
    EXPECT_EQ(logic[0], level->getWorldModel());
    EXPECT_EQ(logic[1], level->getScheduler());
    EXPECT_EQ(logic[2], level->getScene());
    EXPECT_NE(dynamic_cast<quarn::pebblewick::LevelInputController*>(logic[3]), nullptr);
    EXPECT_NE(dynamic_cast<quarn::pebblewick::DevelopInputController*>(logic[4]), nullptr);
    EXPECT_EQ(level->getPhysicUpdateables().getUpdateables(),
              (std::vector<quarn::core::Updateable*>{level->getParallelSpaceUpdater()}));

    // The settling step ran at 0.02 s, and the configured interval is back.
    ASSERT_NE(level->recordingSpace, nullptr);
    // The whole log is compared, so loading has to step the space exactly once. The recording
    // space also notes the interval in force during that step, which is how the temporary 0.02 s
    // can be seen after it has been reset.
    EXPECT_EQ(level->recordingSpace->log, (std::vector<std::string>{"step 0.000000 4.000000 at 0.020000"}));
    EXPECT_FLOAT_EQ(static_cast<float>(level->getSpace()->getStepInterval()), 0.01f);
    EXPECT_EQ(level->getWorldModel()->getBackups().size(), 1u);
    EXPECT_NE(level->getGuiIntegration()->getRenderPass(), nullptr) << "the developer GUI was built";
    ASSERT_NE(level->getLevelScenario(), nullptr);
    EXPECT_NE(level->getAchievementAnnouncer(), nullptr);
    EXPECT_NE(level->getLevelPixelSampler(), nullptr);
    EXPECT_NE(level->getPauseRenderPass(), nullptr);
    EXPECT_NE(settings().findLayer("level"), nullptr);

    // The level object survives its deactivation and goes back to STAGE_INACTIVE; what loading
    // built is gone. That is why the same pointer can be queried here and started again below.
    manager->deactivateStage(level);
    manager->processDeactivations();
    EXPECT_EQ(level->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(level->getWorldModel(), nullptr);
    EXPECT_EQ(level->getSpace(), nullptr);
    EXPECT_EQ(level->getParallelSpaceUpdater(), nullptr);
    EXPECT_EQ(level->getLevelScenario(), nullptr);
    EXPECT_EQ(level->getGuiIntegration(), nullptr);
    EXPECT_TRUE(level->getInputControllers().empty());
    EXPECT_EQ(settings().findLayer("level"), nullptr) << "the level's settings layer outlived it";

    // A second start builds everything anew.
    events.clear();
    level->init();
    level->setState(Stage::STAGE_LOADING);
    // One step is enough because nothing is preloaded, so finishing happens in the first call.
    level->loadStep();
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADINGCOMPLETE);
    // Still one backup and, below, five updateables: anything left over from the first run would
    // show up as a higher count.
    EXPECT_EQ(level->getWorldModel()->getBackups().size(), 1u);
    EXPECT_EQ(level->getLogicUpdateables().getUpdateables().size(), 5u);
}

TEST_F(LevelLoadingTest, SubStepsFollowTheStepIntervalAndABadIntervalFallsBackTo10ms)
{
    struct Case
    {
        const char* interval; // null: the setting is missing
        int subSteps;
        float used;
        bool warned;
    };
    // The expected counts fit a fifteenth of a second divided by the interval, rounded up. 0.0667
    // / 0.02 = 3.33 gives 4, 0.0667 / 0.01 = 6.67 gives 7, and 0.0667 / 0.1 = 0.67 gives 1. The
    // rejected intervals run at 0.01 s and so share its 7.
    const Case cases[] = {{"0.02", 4, 0.02f, false}, {"0.01", 7, 0.01f, false}, {"0.1", 1, 0.1f, false},
                          {nullptr, 7, 0.01f, true}, {"0", 7, 0.01f, true},     {"-0.5", 7, 0.01f, true},
                          {"nan", 7, 0.01f, true}};
    int index = 0;
    for (const Case& test : cases) {
        const std::string label = test.interval ? test.interval : "missing";
        SCOPED_TRACE(label);
        // Both branches write the setting. Skipping the write for the null case would leave the
        // 0.1 of the round before in force.
        if (test.interval)
            settings().setValue("physics.stepInterval", test.interval);
        else
            settings().setValue("physics.stepInterval", "");
        quarn::test::LogCapture log;
        // Each round gets a stage with a name of its own, "level0", "level1" and so on, instead of
        // loading an earlier one again.
        TestLevel* level = addLevel("level" + std::to_string(index++));
        // Has to be set before loading creates the space. Otherwise the level gets the recording
        // space and the cast to BulletSpace below yields null.
        level->realPhysics = true;
        level->init();
        level->setState(Stage::STAGE_LOADING);
        level->loadStep();
        auto* space = dynamic_cast<quarn::bullet::BulletSpace*>(level->getSpace());
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->maximumSubSteps(), test.subSteps);
        EXPECT_FLOAT_EQ(static_cast<float>(space->getStepInterval()), test.used);
        // The warning is recognised by the setting's name in the log, and its absence is checked
        // as well: a valid interval must not mention it.
        EXPECT_EQ(log.contains("physics.stepInterval"), test.warned);
        manager->deactivateStage(level);
        manager->processDeactivations();
    }
}

TEST(LevelSubSteps, AVanishingIntervalIsHeldAtTheSpacesDefault)
{
    // The argument is chosen so that the division gives 2.5, which must round up to 3.
    EXPECT_EQ(Level::maximumSubSteps(1.0 / 15.0 / 2.5), 3);
    EXPECT_EQ(Level::maximumSubSteps(1e-6), Level::MAXIMUM_SUB_STEPS);
    // A fifteenth of a second over 1e-30 is about 6.7e28, far beyond the range of int. Limiting
    // the value after converting it would be too late, since such a conversion is undefined.
    EXPECT_EQ(Level::maximumSubSteps(1e-30), Level::MAXIMUM_SUB_STEPS);
}

// A provider whose loading passes report the counts it is given, one per
// pass, and 0 once they are used up.
class ScriptedProvider : public quarn::assets::ResourceProvider
{
public:
    explicit ScriptedProvider(std::vector<unsigned> counts) : m_counts(std::move(counts)) {}
    unsigned loadStep() override
    {
        // Counted before the check for an empty list, so calls made after the script has run out
        // are included. A provider built with no counts still reports one pass when it is asked
        // once.
        ++passes;
        if (m_counts.empty())
            return 0;
        const unsigned count = m_counts.front();
        m_counts.erase(m_counts.begin());
        return count;
    }
    void clear() override {}
    unsigned getResourceCount() const override { return 0; }
    void addResource(const std::string&, quarn::assets::Resource*) override {}
    bool removeResource(quarn::assets::Resource*) override { return false; }
    quarn::assets::Resource* getResource(const std::string&) const override { return nullptr; }
    // Writes nothing into the caller's array, in keeping with the resource count of 0. The level
    // learns about pending work from the return values of loadStep() alone.
    void getResources(quarn::assets::Resource**) const override {}

    int passes = 0;

private:
    std::vector<unsigned> m_counts;
};

// A clock that moves 40 ms every time it is read.
double s_fakeTime = 0.0;
// Advances first and then returns, so the very first reading is already 0.04. The time isn't reset
// between tests either, which does no harm as long as only differences between readings are used.
double fakeClock()
{
    s_fakeTime += 0.04;
    return s_fakeTime;
}

class LevelLoadStepTest : public LevelFixture
{
protected:
    void TearDown() override
    {
        // Order matters here. The real clock returns and the providers are unregistered while the
        // level still exists; they are deleted only after the base class has finished, when
        // neither the resource manager nor the level has a use for them.
        Level::setLoadClock(nullptr);
        for (ScriptedProvider* provider : providers)
            quarn::assets::ResourceManager::instance().unregisterProvider(provider);
        LevelFixture::TearDown();
        for (ScriptedProvider* provider : providers)
            delete provider;
    }
    // Creates a provider and registers it with the shared ResourceManager. The fixture keeps
    // ownership through its list, so a test may use the returned pointer until TearDown() but must
    // not delete it.
    ScriptedProvider* provide(std::vector<unsigned> counts)
    {
        auto* provider = new ScriptedProvider(std::move(counts));
        providers.push_back(provider);
        quarn::assets::ResourceManager::instance().registerProvider(provider);
        return provider;
    }
    TestLevel* loading()
    {
        TestLevel* level = addLevel("tutorial");
        level->init();
        level->setState(Stage::STAGE_LOADING);
        // Drops whatever init() and the state change recorded. Tests can then take the first
        // event, or an empty list, as the result of loadStep().
        events.clear();
        return level;
    }
    std::vector<ScriptedProvider*> providers;
};

TEST_F(LevelLoadStepTest, WithoutPreloadingTheFirstStepFinishesAtOnce)
{
    // The provider has work to offer, so zero passes prove that it wasn't asked, not that it had
    // nothing to load.
    ScriptedProvider* provider = provide({5, 4});
    TestLevel* level = loading();
    level->loadStep();
    EXPECT_EQ(events.front(), "finishLoading");
    EXPECT_EQ(provider->passes, 0) << "nothing is preloaded: resources load on first use";
    EXPECT_EQ(level->getResourcesPending(), 0);
}

TEST_F(LevelLoadStepTest, PassesStopStartingAfterATenthOfASecondAndTheCountFallsBetweenFrames)
{
    settings().setValue("game.preload", "true");
    // With a real clock the number of passes in a frame would depend on the speed of the machine.
    Level::setLoadClock(&fakeClock);
    ScriptedProvider* provider = provide({4, 3, 2, 1, 0});
    TestLevel* level = loading();

    // Read at 0 ms, then after the passes at 40, 80 and 120 ms: the third
    // pass ends the frame.
    level->loadStep();
    // The passes returned 4, 3 and 2. At 80 ms another one may start, at 120 ms the tenth of a
    // second is over, so the frame ends with the last reported count, 2, pending and no building
    // hook called.
    EXPECT_EQ(provider->passes, 3);
    EXPECT_EQ(level->getResourcesPending(), 2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADING);

    level->loadStep();
    // The next frame measures its time afresh. Its two passes return 1 and then 0, and the 0 ends
    // loading in the same call.
    EXPECT_EQ(provider->passes, 5);
    EXPECT_EQ(level->getResourcesPending(), 0);
    EXPECT_EQ(events.front(), "finishLoading");
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADINGCOMPLETE);
}

TEST_F(LevelLoadStepTest, BakingPreloadsTooAndNothingPendingFinishesInTheFirstFrame)
{
    settings().setValue("game.bake", "true");
    // With no counts the first pass already returns 0, so no fake clock is needed: loading ends
    // before time can run out.
    ScriptedProvider* provider = provide({});
    TestLevel* level = loading();
    level->loadStep();
    EXPECT_EQ(provider->passes, 1);
    EXPECT_EQ(events.front(), "finishLoading");
}

TEST_F(LevelLoadStepTest, ARetailGameLoadsWhatItsPreloadersRegisteredBehindTheLoadingScreen)
{
    // Retail mode runs the preloaders; without the passes their resources
    // would each load at first use, during play.
    quarn::pebblewick::kernel::isRetail = true;
    Level::setLoadClock(&fakeClock);
    // The third pass returns 0 just as the clock reaches 120 ms. Having nothing pending takes
    // precedence over the used-up time, so the level finishes in this frame rather than waiting
    // for another.
    ScriptedProvider* provider = provide({2, 1, 0});
    TestLevel* level = loading();
    level->loadStep();
    // Reset before the checks, because a failing ASSERT leaves the test at once and would
    // otherwise leave retail mode on for those that follow.
    quarn::pebblewick::kernel::isRetail = false;
    EXPECT_EQ(provider->passes, 3);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "finishLoading");
}

// The overlay pass the renderer script would give the level.
quarn::core::RefPtr<quarn::render::SeparateRenderPass> overlayPass()
{
    quarn::core::RefPtr<quarn::render::SeparateRenderPass> pass(new quarn::render::SeparateRenderPass());
    // The pass needs a scene root of its own, since that is the node the level hangs its pause
    // overlay under.
    pass->setScene(new quarn::objects::Node());
    return pass;
}

// An input controller of the player character's identifier.
class PlayerInput : public quarn::pebblewick::BaseInputController
{
public:
    PlayerInput() : BaseInputController(3) {}
    void handleMessage(quarn::logic::message::Message*) override {}
};

// Compares each node's own flag, over the whole subtree including the root, and stops at the first
// mismatch. A tree with mixed flags fails for true and for false alike, so one result is not the
// negation of the other.
bool allHidden(quarn::objects::Node& node, bool hidden)
{
    if (node.isHidden() != hidden)
        return false;
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        if (!allHidden(*child, hidden))
            return false;
    return true;
}

using LevelPauseTest = LevelFixture;

TEST_F(LevelPauseTest, TheOverlayHangsInTheOrthoPassAndShowsOnlyWhilePaused)
{
    TestLevel* level = addLevel("tutorial");
    // Supplied before loading, because the overlay is attached to this pass while the level loads.
    // Without it the overlay scene has no parent, as the next test shows.
    level->orthoPass = overlayPass();
    level->init();
    level->setState(Stage::STAGE_LOADING);
    level->loadStep();
    quarn::core::RefPtr<PlayerInput> player(new PlayerInput);
    level->addInputController(player.get());

    quarn::scene::Scene* veil = level->getPauseScene();
    ASSERT_NE(veil, nullptr);
    ASSERT_EQ(veil->getParent(), level->orthoPass->getScene());
    EXPECT_TRUE(allHidden(*veil, true));
    // The overlay is laid out 1280 wide and 1024 high and scaled to 2 units each way: a point 640
    // from the centre lands at 640 * 2 / 1280 = 1.
    EXPECT_FLOAT_EQ(veil->getScale().x, 2.0f / 1280.0f);
    EXPECT_FLOAT_EQ(veil->getScale().y, 2.0f / 1024.0f);

    level->pause();
    EXPECT_EQ(level->getState(), Stage::STAGE_PAUSED);
    EXPECT_EQ(level->getTimeFactor(), 0.0);
    EXPECT_TRUE(allHidden(*veil, false));
    EXPECT_FALSE(player->isEnabled());
    level->resume();
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    EXPECT_EQ(level->getTimeFactor(), 1.0);
    EXPECT_TRUE(allHidden(*veil, true));
    EXPECT_TRUE(player->isEnabled());

    // A frozen player keeps its controller as the scenario left it.
    level->getLevelScenario()->setFrozen(true);
    // Disabled by hand, as the scenario would leave the controller of a frozen player. Resuming
    // enabled it a moment ago; with the frozen flag set it must leave it alone.
    player->disable();
    level->pause();
    level->resume();
    EXPECT_FALSE(player->isEnabled());

    manager->deactivateStage(level);
    manager->processDeactivations();
    // The test's level still holds the overlay pass after deactivation, so the overlay has to be
    // detached from it explicitly rather than vanish along with it.
    EXPECT_TRUE(level->orthoPass->getScene()->getChildren().empty()) << "the veil stayed in the overlay pass";
}

TEST_F(LevelPauseTest, WithoutAnOrthoPassOrAPlayerThereIsNoOverlayAndPausingStillWorks)
{
    quarn::test::LogCapture log;
    TestLevel* level = loadedLevel();
    EXPECT_TRUE(log.contains("has no RP_ORTHO pass: no pause overlay"));
    // The overlay scene is created even without a pass to show it in, so code that hides or shows
    // it needs no null check.
    EXPECT_EQ(level->getPauseScene()->getParent(), nullptr);
    level->pause();
    EXPECT_TRUE(log.contains("paused without a player"));
    level->resume();
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    level->updateHighScore();
    EXPECT_TRUE(log.contains("has no player: no high score to update"));
}

TEST_F(LevelPauseTest, ALevelPassWithARendererOfItsOwnGetsThePausePassInstead)
{
    TestLevel* level = loadedLevel();
    quarn::render::RendererRefPtr own(new quarn::render::Renderer());
    // Assigned after loading, which works because the renderer is looked up when the level pauses.
    level->getLevelRenderPass()->setRenderer(own.get());
    // Searches by pointer, so another pass of the same name wouldn't count. The list is read anew
    // at each call, once while paused and once after resuming.
    auto holdsPausePass = [&]() {
        for (const auto& pass : own->getPasses())
            if (pass.get() == level->getPauseRenderPass())
                return true;
        return false;
    };
    level->pause();
    EXPECT_TRUE(holdsPausePass());
    EXPECT_EQ(level->getPauseRenderPass()->getName(), "PauseRenderPass");
    level->resume();
    EXPECT_FALSE(holdsPausePass());
}

// The texts of every line below the node.
void collectTexts(quarn::objects::Node& node, std::vector<std::u16string>& texts)
{
    // The node itself is examined too, then its children in depth-first order. A node without a
    // visual is passed over, as dynamic_cast turns null into null.
    if (auto* text = dynamic_cast<quarn::visuals::Text*>(node.getVisual()))
        texts.push_back(text->getText());
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        collectTexts(*child, texts);
}

TEST_F(LevelLoadingTest, TheUberRendererCompilesTheLevelAndTheProfilerSlotShowsTheBuildStamp)
{
    // Written before loading, which runs the script. Although renderer.script names another file
    // below, this initRenderer() still takes effect and fills slot 18.
    quarn::test::writeFile(work / "levelrenderer.lua",
                           "function initRenderer(level, passes, targets)\n"
                           "    passes:registerRenderPass(18, quarn.framework.ProfilerRenderPass())\n"
                           "end\n");
    settings().setValue("renderer.script", "uberrenderer.lua");
    // The statistics a running display and renderer keep, which the
    // profiler's rows read.
    for (auto [group, name] : {std::pair{"display", "fps"},
                               {"display", "texMemUsed"},
                               {"renderer", "visibleNodes"},
                               {"renderer", "triangles"},
                               {"renderer", "vertices"},
                               {"renderqueue", "renderJobs"},
                               {"renderqueue", "stateChanges"}})
        quarn::core::Statistics::instance().getStat(group, name);
    TestLevel* level = loadedLevel();
    quarn::pebblewick::renderer::LevelRenderPass* pass = level->getLevelRenderPass();
    EXPECT_NE(pass->findMultiPassRenderer(), nullptr);
    // The level pass has a multi-pass renderer and no plain one, which sets it apart from a pass
    // that was given a renderer of its own.
    EXPECT_EQ(pass->getRenderer(), nullptr);
    auto* profiler = dynamic_cast<quarn::framework::ProfilerRenderPass*>(level->getProfilerPass());
    ASSERT_NE(profiler, nullptr);
    ASSERT_NE(profiler->getConsole(), nullptr);
    std::vector<std::u16string> texts;
    collectTexts(*profiler->getConsole(), texts);
    const std::string stamp = "Build 1414\nJun 18 2012";
    // The stamp has to be a single text with its line break inside; two separate lines wouldn't
    // match.
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::u16string(stamp.begin(), stamp.end())), texts.end());

    manager->deactivateStage(level);
    manager->processDeactivations();
    EXPECT_EQ(level->getProfilerPass(), nullptr);
    // Both routes to the profiler must end: the level's own pointer and the slot in the pass
    // manager.
    EXPECT_EQ(level->getRenderPassManager().getRenderPass(18), nullptr);
}

TEST_F(LevelLoadingTest, AnotherRendererScriptLeavesThePassToTheStageAndAnEmptyProfilerSlotShowsNoStamp)
{
    settings().setValue("renderer.script", "levelrenderer.lua");
    TestLevel* level = loadedLevel();
    EXPECT_EQ(level->getLevelRenderPass()->findMultiPassRenderer(), nullptr);
    EXPECT_EQ(level->getProfilerPass(), nullptr);
}

TEST_F(LevelLoadingTest, TheLevelNodeHangsUnderTheSceneRootAndTheEffectScenesComeFromTheirSlots)
{
    TestLevel* level = addLevel("tutorial");
    quarn::objects::NodeRefPtr first(new quarn::objects::Node());
    quarn::objects::NodeRefPtr second(new quarn::objects::Node());
    level->setLevelNode(first.get());
    // The level has only been added, not loaded, so the scene root has to accept a level node this
    // early.
    EXPECT_EQ(first->getParent(), level->getScene());
    level->setLevelNode(second.get());
    // The local reference keeps the first node alive, which makes it possible to ask for its
    // parent after it has been replaced.
    EXPECT_EQ(first->getParent(), nullptr) << "the previous level node stayed in the scene";
    EXPECT_EQ(second->getParent(), level->getScene());
    EXPECT_EQ(level->getLevelNode(), second.get());

    using quarn::pebblewick::renderer::RenderPassManager;
    quarn::pebblewick::renderer::RenderPassManager& passes = level->getRenderPassManager();
    // An empty slot gives null, so callers of particleScene() and fluffScene() have to expect
    // that.
    EXPECT_EQ(level->particleScene(), nullptr);
    quarn::core::RefPtr<quarn::render::SeparateRenderPass> particles(new quarn::render::SeparateRenderPass());
    particles->setScene(first.get());
    passes.registerRenderPass(RenderPassManager::RP_PARTICLES, particles.get());
    // Deliberately a different class from the particle pass above: the scene must be found in
    // either kind.
    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> fluff(
        new quarn::render::passes::DefaultRenderPass());
    fluff->setScene(second.get());
    passes.registerRenderPass(RenderPassManager::RP_FLUFF, fluff.get());
    EXPECT_EQ(level->particleScene(), first.get());
    EXPECT_EQ(level->fluffScene(), second.get());
    // A pass without a scene of its own gives none.
    passes.registerRenderPass(RenderPassManager::RP_FLUFF, new quarn::render::RenderPass());
    // The slot was refilled and the answer changed with it, so the level reads the slot on each
    // call and doesn't remember the earlier scene.
    EXPECT_EQ(level->fluffScene(), nullptr);
}

TEST_F(LevelLoadingTest, TheEffectScenesAreUpdatedWithTheSceneUntilTheLevelGoes)
{
    // Slots 7 and 8 are the two that particleScene() and fluffScene() read. The script gives each
    // a pass with a node of its own, so both can be found among the updateables.
    quarn::test::writeFile(work / "levelrenderer.lua",
                           "function initRenderer(level, passes, targets)\n"
                           "    for _, slot in ipairs({ 7, 8 }) do\n"
                           "        local pass = quarn.render.passes.DefaultRenderPass()\n"
                           "        pass.scene = quarn.objects.Node()\n"
                           "        passes:registerRenderPass(slot, pass)\n"
                           "    end\n"
                           "end\n");
    TestLevel* level = loadedLevel();
    ASSERT_NE(level->particleScene(), nullptr);
    ASSERT_NE(level->fluffScene(), nullptr);
    const std::vector<quarn::core::Updateable*>& updated = level->getSceneUpdateables().getUpdateables();
    for (quarn::objects::Node* scene : {level->particleScene(), level->fluffScene()})
        EXPECT_NE(std::find(updated.begin(), updated.end(), scene), updated.end());

    manager->deactivateStage(level);
    manager->processDeactivations();
    // The list holds plain pointers, so entries that stayed behind after the level's passes were
    // dropped could refer to nodes that no longer exist.
    EXPECT_TRUE(level->getSceneUpdateables().getUpdateables().empty());
}

TEST_F(LevelLoadingTest, TheLevelEndScreenJoinsTheStagesAndIsStartedForTheLevel)
{
    TestLevel* level = addLevel("tutorial");
    quarn::pebblewick::LevelEndScreen* screen = level->showLevelEndScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(manager->getStages().back().get(), screen);
    // Checked before front() is used. The screen is merely waiting for activation at this point,
    // and it must be queued once.
    ASSERT_EQ(manager->getActivationQueue().size(), 1u);
    EXPECT_EQ(manager->getActivationQueue().front().get(), screen);
}

TEST_F(LevelLoadingTest, EachUpdateHearsTheLevelFromItsCamera)
{
    // Installed before the level loads and destroyed at the end of the test, because the device is
    // a global instance. The position read below is a reference into it and has to be used before
    // then.
    quarn::audio::AudioDevice::setInstance(new quarn::audio::NullAudioDevice());
    TestLevel* level = loadedLevel();
    level->setState(Stage::STAGE_ACTIVE);
    level->getCamera()->setTranslationXYZ(1.0f, 2.0f, 3.0f);
    // The listener follows the camera in update(); moving the camera isn't enough by itself.
    level->update(0.02, 0.02);
    const quarn::math::Vector& heard = quarn::audio::AudioDevice::instance().getListenerPosition();
    EXPECT_FLOAT_EQ(heard.x, 1.0f);
    EXPECT_FLOAT_EQ(heard.y, 2.0f);
    EXPECT_FLOAT_EQ(heard.z, 3.0f);
    EXPECT_FLOAT_EQ(heard.w, 1.0f);
    quarn::audio::AudioDevice::destroyAudioDevice();
}

TEST_F(LevelLoadingTest, ParallelPhysicsIsJoinedEachFrameAndItsWorkerStopsBeforeTheWorldGoes)
{
    // Has to be set before loading, which creates the updater and decides whether it runs in
    // parallel.
    settings().setValue("physics.parallel", "true");
    TestLevel* level = addLevel("tutorial");
    level->realPhysics = true;
    level->init();
    level->setState(Stage::STAGE_LOADING);
    level->loadStep();
    level->setState(Stage::STAGE_ACTIVE);
    quarn::pebblewick::ParallelSpaceUpdater* updater = level->getParallelSpaceUpdater();
    ASSERT_TRUE(updater->isParallel());
    for (int frame = 0; frame < 3; ++frame) {
        // The level's clock moves by the same 0.02 s that update() is told has passed, so the two
        // stay in step over the three frames.
        level->setFrameTime(level->getFrameTime() + 0.02);
        level->update(level->getFrameTime(), 0.02);
    }
    manager->deactivateStage(level);
    manager->processDeactivations();
    // Read from a static count, as the updater itself goes with the level. Zero means that its
    // worker ended in time and wasn't left running on a world being taken down.
    EXPECT_EQ(quarn::pebblewick::ParallelSpaceUpdater::abandonedWorkers(), 0u);
}

} // namespace
