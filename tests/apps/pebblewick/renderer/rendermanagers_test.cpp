#include <gtest/gtest.h>

#include <string>

#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "quarn/core/pacemaker.h"
#include "quarn/graphics/timeuniform.h"
#include "quarn/reflect/reflector.h"

namespace quarn::rendertest {

// A pass as the renderer registers it: a name and a render target.
class Pass : public quarn::core::RefCounted
{
public:
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    quarn::graphics::RenderTarget* getRenderTarget() const { return m_target; }
    void setRenderTarget(quarn::graphics::RenderTarget* target)
    {
        // Counted even if the target is the one already set, so a test can tell a pass that was
        // left alone from one that was given the same target again.
        m_target = target;
        ++m_targetChanges;
    }
    int targetChanges() const { return m_targetChanges; }

private:
    std::string m_name = "unnamed";
    // A plain pointer that holds no reference: the target has to outlive its use by the pass. The
    // tests declare their targets before their passes, so the passes are destroyed first.
    quarn::graphics::RenderTarget* m_target = nullptr;
    int m_targetChanges = 0;
};

// Overrides the drawing calls with empty bodies so that it can be created without a graphics
// device. The tests compare only its address.
class Target : public quarn::graphics::RenderTarget
{
public:
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const quarn::graphics::Color&, float) override {}
};

} // namespace quarn::rendertest

namespace {

using quarn::pebblewick::renderer::RenderPassManager;
using quarn::pebblewick::renderer::RenderTargetManager;
using quarn::pebblewick::renderer::UniformManager;
using quarn::rendertest::Pass;
using quarn::rendertest::Target;

class RenderPassManagerTest : public testing::Test
{
protected:
    // Runs once before the first test of this fixture, so the class is registered a single time.
    // "renderTarget" is given a getter only; a change of target goes through the method
    // "setRenderTarget", which is what the change counter sees.
    static void SetUpTestSuite()
    {
        quarn::reflect::Reflector<Pass>("quarn::rendertest::Pass")
            .base<quarn::core::RefCounted>()
            .property("name", &Pass::getName, &Pass::setName)
            .property("renderTarget", &Pass::getRenderTarget)
            .method("setRenderTarget", &Pass::setRenderTarget);
    }
};

TEST_F(RenderPassManagerTest, PassNamesAndLookup)
{
    EXPECT_EQ(RenderPassManager::getPassName(RenderPassManager::RP_SHADOW_MAP), "ShadowMapRenderPass");
    EXPECT_EQ(RenderPassManager::getPassName(RenderPassManager::RP_FXAA), "FXAARenderPass");
    EXPECT_EQ(RenderPassManager::findPassIndex("ProfilerRenderPass"), 18);
    EXPECT_EQ(RenderPassManager::findPassIndex("HighlightEdgeRenderPass"), 10);
    // An unknown name is no error: it falls back to RP_SCENE, so a caller can't tell a miss from a
    // real match on the scene pass.
    EXPECT_EQ(RenderPassManager::findPassIndex("NoSuchPass"), RenderPassManager::RP_SCENE);
    EXPECT_EQ(RenderPassManager::findPassIndex("scenerenderpass"), RenderPassManager::RP_SCENE);
}

TEST_F(RenderPassManagerTest, RegisteringRenamesAndHoldsThePass)
{
    RenderPassManager manager;
    EXPECT_EQ(manager.getRenderPass(RenderPassManager::RP_FADE), nullptr);
    // One past the profiler pass at 18. An index outside the slots reads as empty.
    EXPECT_EQ(manager.getRenderPass(19), nullptr);
    quarn::core::RefPtr<Pass> pass(new Pass());
    manager.registerRenderPass(RenderPassManager::RP_SCENE, pass.get());
    EXPECT_EQ(pass->getName(), "SceneRenderPass");
    EXPECT_EQ(manager.getRenderPass(RenderPassManager::RP_SCENE), pass.get());
    // One reference is held by the local pointer and one by the manager's slot.
    EXPECT_EQ(pass->getReferenceCount(), 2);
    // A negative index is ignored and takes no reference. Registering null then empties the scene
    // slot, which brings the count from 2 back to 1.
    manager.registerRenderPass(-1, pass.get());
    manager.registerRenderPass(RenderPassManager::RP_SCENE, nullptr);
    EXPECT_EQ(pass->getReferenceCount(), 1);
}

TEST_F(RenderPassManagerTest, ReplacingATargetReachesOnlyThePassesOnIt)
{
    RenderPassManager manager;
    quarn::graphics::RenderTargetRefPtr oldTarget(new Target());
    quarn::graphics::RenderTargetRefPtr newTarget(new Target());
    quarn::core::RefPtr<Pass> onOld(new Pass());
    quarn::core::RefPtr<Pass> elsewhere(new Pass());
    // The first counted change. The replacement below is the second, and replacing a target by
    // itself must leave the count at 2.
    onOld->setRenderTarget(oldTarget.get());
    manager.registerRenderPass(RenderPassManager::RP_SCENE, onOld.get());
    manager.registerRenderPass(RenderPassManager::RP_FXAA, elsewhere.get());
    manager.replaceRenderTarget(oldTarget.get(), newTarget.get());
    EXPECT_EQ(onOld->getRenderTarget(), newTarget.get());
    EXPECT_EQ(elsewhere->getRenderTarget(), nullptr);
    // The counter is needed here: the null target alone would not show whether the manager had
    // called the setter with null.
    EXPECT_EQ(elsewhere->targetChanges(), 0);
    // The same target twice changes nothing.
    manager.replaceRenderTarget(newTarget.get(), newTarget.get());
    EXPECT_EQ(onOld->targetChanges(), 2);
    manager.clear();
    EXPECT_EQ(manager.getRenderPass(RenderPassManager::RP_SCENE), nullptr);
}

TEST(RenderTargetManagerTest, SlotsHoldTargets)
{
    RenderTargetManager manager;
    quarn::graphics::RenderTargetRefPtr target(new Target());
    manager.registerRenderTarget(RenderTargetManager::RT_FRAME_BUFFER, target.get());
    // 8 lies outside the slots, so this is dropped silently and reading the same index gives null.
    manager.registerRenderTarget(8, target.get());
    EXPECT_EQ(manager.getRenderTarget(RenderTargetManager::RT_FRAME_BUFFER), target.get());
    EXPECT_EQ(manager.getRenderTarget(RenderTargetManager::RT_SCENE), nullptr);
    EXPECT_EQ(manager.getRenderTarget(8), nullptr);
    manager.clear();
    EXPECT_EQ(manager.getRenderTarget(RenderTargetManager::RT_FRAME_BUFFER), nullptr);
}

// The cast is unchecked, so the argument must really be a TimeUniform.
float timeOf(quarn::graphics::Uniform* uniform)
{
    return static_cast<quarn::graphics::uniforms::TimeUniform*>(uniform)->getTime();
}

TEST(UniformManagerTest, TimeUniformsFollowTheAttachedComposite)
{
    UniformManager manager;
    quarn::logic::Pacemaker composite;
    quarn::graphics::UniformRefPtr early(manager.createTimeUniform());
    EXPECT_EQ(early->getName(), "time");
    // The second argument is the step that a time uniform adds up; the first is not used as its
    // value. After the update to 2.0 below, both uniforms read 1.0, since one step of 1.0 reached
    // them.
    composite.update(1.0, 1.0);
    EXPECT_FLOAT_EQ(timeOf(early.get()), 0.0f) << "not attached yet";

    manager.attach(composite);
    // Made after attaching, while "early" was made before. Both have to follow the composite,
    // whichever came first.
    quarn::graphics::UniformRefPtr late(manager.createTimeUniform());
    composite.update(2.0, 1.0);
    EXPECT_FLOAT_EQ(timeOf(early.get()), 1.0f);
    EXPECT_FLOAT_EQ(timeOf(late.get()), 1.0f);

    // Detaching stops the updates but keeps the list, so the next attach finds both uniforms
    // again.
    manager.detach(composite);
    composite.update(3.0, 1.0);
    EXPECT_FLOAT_EQ(timeOf(early.get()), 1.0f);
    EXPECT_EQ(manager.getUniforms().size(), 2u);
    manager.attach(composite);
    // A second attach must not add the uniforms twice: one step takes "early" from 1.0 to 2.0,
    // where a double entry would give 3.0.
    manager.attach(composite);
    composite.update(4.0, 1.0);
    EXPECT_FLOAT_EQ(timeOf(early.get()), 2.0f) << "attached once";

    // Removing a uniform also takes it out of the attached composite. "late" therefore stays at
    // 2.0 while the update to 5.0 passes it by.
    manager.removeUniform(late.get());
    composite.update(5.0, 1.0);
    EXPECT_FLOAT_EQ(timeOf(late.get()), 2.0f);
    EXPECT_FALSE(composite.contains(late.get()));
    manager.detach(composite);
}

TEST(UniformManagerTest, ATimeUniformItsCallerLetsGoStaysUpdatedWhileListed)
{
    // A script that makes a time uniform and keeps no reference of its own
    // drops its only one: the manager still lists it and updates it.
    UniformManager manager;
    quarn::logic::Pacemaker composite;
    manager.attach(composite);
    quarn::graphics::Uniform* created = nullptr;
    {
        quarn::graphics::UniformRefPtr held(manager.createTimeUniform());
        // A plain pointer that outlives "held". It stays valid after the block only because the
        // manager's list holds a reference.
        created = held.get();
    }
    composite.update(1.0, 1.0);
    // Detaching and attaching again must pick the uniform up from the list with its time kept: 1.0
    // from before plus a step of 1.0 makes 2.0.
    manager.detach(composite);
    manager.attach(composite);
    composite.update(2.0, 1.0);
    EXPECT_FLOAT_EQ(timeOf(created), 2.0f);
    manager.detach(composite);
}

TEST(UniformManagerTest, SlotsAndBrightness)
{
    UniformManager manager;
    quarn::graphics::UniformRefPtr uniform(new quarn::graphics::uniforms::TimeUniform());
    manager.registerUniform(UniformManager::UNIFORM_CAMERA_SHAKE, uniform.get());
    EXPECT_EQ(manager.getUniform(UniformManager::UNIFORM_CAMERA_SHAKE), uniform.get());
    EXPECT_EQ(manager.getUniform(1), nullptr);
    // The maker is static and so shared by all managers. It is set back to null at the end so that
    // it doesn't reach into later tests.
    UniformManager::setBrightnessMaker([]() -> quarn::graphics::Uniform* {
        return new quarn::graphics::uniforms::TimeUniform();
    });
    quarn::graphics::UniformRefPtr brightness(manager.createBrightnessUniform());
    EXPECT_NE(brightness.get(), nullptr);
    EXPECT_TRUE(manager.getUniforms().empty()) << "not listed";
    UniformManager::setBrightnessMaker(nullptr);
}

} // namespace
