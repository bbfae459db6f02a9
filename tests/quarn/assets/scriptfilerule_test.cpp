/*
 * Checks that a rule on file names holds for the length of a scope and then travels with the
 * resources and jobs touched inside it. The probes ask for a refusal at the moment a load, a
 * restore or a job runs, and note the answer. The assertions come after the script's scope has
 * ended, so a refusal seen then must come from the rule the object carried along.
 */
#include "quarn/assets/scriptfilerule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "quarn/assets/backgroundloads.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "tests/quarn/assets/managerfixture.h"
#include "tests/quarn/assets/testresource.h"

namespace quarn::assets::test {

namespace {

void refuseAll(const std::string& path) { throw std::runtime_error("refused " + path); }

void refuseNothing(const std::string&) {}

// Whether the rule in force on this thread refuses a name.
bool refused()
{
    // A rule answers only by throwing, so the exception is the refusal. With no rule in force,
    // apply returns quietly.
    try {
        ScriptFileRule::apply("probe");
    } catch (const std::runtime_error&) {
        return true;
    }
    return false;
}

// Notes, each time it loads or restores, whether a rule in force refused.
class ProbedResource : public TextResource
{
public:
    bool loadRefused = false;
    bool restoreRefused = false;

protected:
    void loadImpl(Asset& asset) override
    {
        // Each load overwrites the flag, so the last one counts. A refusal is only noted and the
        // load goes on, which lets the same resource be reloaded under a rule that refuses
        // everything.
        loadRefused = refused();
        TextResource::loadImpl(asset);
    }
    void restoreImpl() override { restoreRefused = refused(); }
};

class ProbedJob : public BackgroundLoads::Job
{
public:
    std::thread::id ranOn;
    bool wasRefused = false;

protected:
    void runImpl() override
    {
        // Keeps the thread as well, so that the test can tell a run on the worker from one on its
        // own thread.
        ranOn = std::this_thread::get_id();
        wasRefused = refused();
    }
};

class ScriptFileRuleTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        m_memory->addBuffer("a.txt", "alpha", 5);
        manager().registerProvider(m_memory);
    }

    providers::VirtualAssetProviderRefPtr m_memory{new providers::VirtualAssetProvider};
};

} // namespace

TEST_F(ScriptFileRuleTest, AScopeAppliesItsRuleUntilItEndsAndNeverLiftsOne)
{
    EXPECT_FALSE(refused()) << "outside a script's call no rule holds";
    {
        const ScriptFileRule::Scope script(&refuseAll);
        EXPECT_TRUE(refused());
        {
            const ScriptFileRule::Scope none(nullptr);
            EXPECT_TRUE(refused()) << "a null rule leaves the rule in force";
            // Replaces the outer rule instead of adding to it: refuseAll is not asked while this
            // scope lasts, and is back in force after the block.
            const ScriptFileRule::Scope inner(&refuseNothing);
            EXPECT_FALSE(refused()) << "the innermost rule decides";
        }
        EXPECT_TRUE(refused());
        EXPECT_EQ(ScriptFileRule::current(), &refuseAll);
    }
    EXPECT_FALSE(refused());
    EXPECT_EQ(ScriptFileRule::current(), nullptr);
}

// A resource a script made, changed or copied loads and restores under the
// script's rule long after the call; one the engine made alone does not.
TEST_F(ScriptFileRuleTest, ResourcesKeepTheRuleOfTheScriptThatMadeOrLoadedThem)
{
    quarn::core::RefPtr<ProbedResource> made;
    quarn::core::RefPtr<ProbedResource> loaded(new ProbedResource);
    quarn::core::RefPtr<ProbedResource> own(new ProbedResource);
    {
        const ScriptFileRule::Scope script(&refuseAll);
        // The cases differ in how they meet the script: this one is only constructed in its scope,
        // the next only loaded there, the copy is taken later from the first, and the last never
        // enters the scope.
        made = new ProbedResource;
        loaded->loadFile("a.txt");
    }
    own->loadFile("a.txt");
    quarn::core::RefPtr<ProbedResource> copy(new ProbedResource(*made));
    // These two have not loaded from a file yet, so they need a source before they can reload.
    made->setSourceAsset(m_memory->findAsset("a.txt", true).get());
    copy->setSourceAsset(m_memory->findAsset("a.txt", true).get());
    for (ProbedResource* resource : {made.get(), loaded.get(), copy.get(), own.get()}) {
        resource->reload();
        // Restoring does nothing unless the resource was unloaded first.
        resource->unload();
        resource->restore();
    }
    for (ProbedResource* resource : {made.get(), loaded.get(), copy.get()}) {
        EXPECT_TRUE(resource->loadRefused);
        EXPECT_TRUE(resource->restoreRefused);
    }
    EXPECT_FALSE(own->loadRefused) << "the engine's own resource is its own affair";
    EXPECT_FALSE(own->restoreRefused);
}

TEST_F(ScriptFileRuleTest, AQueuedLoadRunsUnderTheRuleOfTheCallThatQueuedIt)
{
    std::shared_ptr<ProbedJob> queued;
    {
        const ScriptFileRule::Scope script(&refuseAll);
        // Only the construction happens inside the scope. The job is added after it has ended, so
        // the rule must have been taken when the job was made.
        queued = std::make_shared<ProbedJob>();
    }
    auto own = std::make_shared<ProbedJob>();
    BackgroundLoads loads;
    loads.add(queued);
    loads.add(own);
    loads.poll();
    // Waits as long as the worker takes; finish() would run a job not yet begun here.
    while (!own->isFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(queued->ranOn, std::this_thread::get_id());
    EXPECT_TRUE(queued->wasRefused) << "the worker holds the queuing script's rule";
    EXPECT_FALSE(own->wasRefused);
}

} // namespace quarn::assets::test
