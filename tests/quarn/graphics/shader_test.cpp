/*
 * Covers how a shader holds one state per kind and sends them to the display. apply returns the
 * number of states sent; the cache skips a state that does not differ from the one applied last,
 * so the counts depend on what ran before and on calls to invalidate. The null display's counters
 * and the listeners on dummy states show which kinds went out and in what order. The other tests
 * deal with combining, merging and cloning, where the question is whether states are shared or
 * copied, and with multi-pass shaders.
 */
#include "quarn/graphics/shader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/multipassshader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/plane.h"
#include "tests/quarn/graphics/statefixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::graphics::test {
namespace {

// Records the kinds the null display was sent, in order: a dummy state
// tells its listener when it is applied.
class ApplicationOrder : public renderstate::RenderStateListener
{
public:
    void renderStateChanged(RenderState& state) override { ids.push_back(state.getID()); }
    std::vector<std::int32_t> ids;
};

class ShaderTest : public StateFixture
{
protected:
    // A shader with a state of every kind, all listened to.
    ShaderRefPtr fullShader(renderstate::RenderStateListener& listener)
    {
        ShaderRefPtr shader(new Shader);
        for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id) {
            RenderState* state = createRenderStateByID(display(), id);
            state->setListener(&listener);
            // The state's own ID selects the slot. Only a raw pointer is held here, so it is the
            // shader that has to keep the state alive.
            shader->setRenderStateByID(state);
        }
        return shader;
    }
};

TEST_F(ShaderTest, ANewShaderSendsTheThirteenDefaultsOnceAfterInvalidation)
{
    ShaderRefPtr shader(new Shader);
    // Invalidation forgets what was applied, so every kind counts as changed. The empty shader
    // then sends a default for each slot: 13, then 0 while the cache is current, then 13 again,
    // which makes two sends per kind.
    cache().invalidate();
    EXPECT_EQ(shader->apply(0, nullptr), 13u);
    EXPECT_EQ(shader->apply(0, nullptr), 0u);
    cache().invalidate();
    EXPECT_EQ(shader->apply(0, nullptr), 13u);
    for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id)
        EXPECT_EQ(display().getApplyCount(id), 2u) << id;
}

TEST_F(ShaderTest, AnEnabledClipPlaneSendsTheCullStateEveryTime)
{
    ShaderRefPtr shader(new Shader);
    shader->getOrCreateCullState()->enableClipPlane(0, true);
    EXPECT_EQ(shader->apply(0, nullptr), 13u);
    // The second call sends the cull state alone: with a plane enabled it differs even from
    // itself, while the twelve defaults are already current.
    EXPECT_EQ(shader->apply(0, nullptr), 1u);
}

TEST_F(ShaderTest, TheFixedFunctionPathSendsAllKindsInIdOrder)
{
    // Declared before the shader so that it is destroyed after it; the states hold a plain pointer
    // to this listener.
    ApplicationOrder order;
    ShaderRefPtr shader = fullShader(order);
    // A vertex program alone keeps the fixed-function path.
    shader->getShaderProgramState()->setVertexProgram(quarn::test::stubProgram());
    // Changes made while the shader is set up can reach the same listener, so the list is emptied
    // right before the call being measured.
    order.ids.clear();
    EXPECT_EQ(shader->apply(0, nullptr), 13u);
    EXPECT_EQ(order.ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// Four of the thirteen kinds, the IDs 5, 6, 8 and 9, are left out, which leaves 9 sends.
TEST_F(ShaderTest, AFragmentProgramSkipsFogLightMaterialAndShade)
{
    ApplicationOrder order;
    ShaderRefPtr shader = fullShader(order);
    shader->getShaderProgramState()->setFragmentProgram(quarn::test::stubProgram());
    // An already applied light state makes it possible to tell a skipped kind from one that is
    // reset to its default.
    LightStateRefPtr earlierLight(display().createLightState());
    cache().applyState(earlierLight.get(), RenderState::ID_LIGHT);
    order.ids.clear();

    EXPECT_EQ(shader->apply(0, nullptr), 9u);
    EXPECT_EQ(order.ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 7, 10, 11, 12}));
    EXPECT_EQ(current().getRenderState(RenderState::ID_LIGHT), earlierLight.get()) << "left as it was";
    EXPECT_EQ(current().getRenderState(RenderState::ID_FOG), nullptr) << "not defaulted either";
}

TEST_F(ShaderTest, CombineTakesTheOverridingStatesAndSharesTheRest)
{
    ShaderRefPtr base(new Shader);
    AlphaBlendState* blend = base->getOrCreateAlphaBlendState();
    DepthBufferState* baseDepth = base->getOrCreateDepthBufferState();
    ShaderRefPtr overriding(new Shader);
    DepthBufferState* depth = overriding->getOrCreateDepthBufferState();
    ShaderRefPtr result(new Shader);
    // This light state is left over in the result. Neither input has one, so combine has to clear
    // the slot rather than leave it filled.
    result->getOrCreateLightState();

    base->combine(*overriding, *result);
    EXPECT_EQ(result->getDepthBufferState(), depth);
    EXPECT_NE(result->getDepthBufferState(), baseDepth);
    EXPECT_EQ(result->getAlphaBlendState(), blend);
    EXPECT_EQ(result->getLightState(), nullptr);
}

TEST_F(ShaderTest, MergeStatesAddsTextureUnitsWithoutTouchingSharedStates)
{
    ShaderRefPtr mine(new Shader);
    // The extra reference keeps the old texture state alive after the merge replaces it in the
    // shader, so it can still be inspected below.
    TextureStateRefPtr mineTextures(mine->getOrCreateTextureState());
    quarn::core::RefPtr<Texture> first = quarn::test::stubTexture();
    mineTextures->setTexture(0, first);
    LightStateRefPtr mineLight(mine->getOrCreateLightState());

    ShaderRefPtr theirs(new Shader);
    quarn::core::RefPtr<Texture> second = quarn::test::stubTexture();
    theirs->getOrCreateTextureState()->setTexture(1, second);
    theirs->getOrCreateLightState()->setEnabled(false);
    AlphaBlendState* theirBlend = theirs->getOrCreateAlphaBlendState();
    theirBlend->setEnabled(true);

    // Both shaders have a texture and a light state. The merge has to work on copies of these,
    // because clone() can make other shaders share the originals.
    mine->mergeStates(*theirs);
    TextureState* merged = mine->getTextureState();
    ASSERT_NE(merged, mineTextures.get());
    EXPECT_EQ(merged->textureUnit(0).getTexture(), first);
    EXPECT_EQ(merged->textureUnit(1).getTexture(), second);
    EXPECT_EQ(mineTextures->textureUnit(1).getTexture(), nullptr) << "the old state is untouched";
    EXPECT_FALSE(mine->getLightState()->isEnabled()) << "their states win";
    EXPECT_TRUE(mineLight->isEnabled());
    EXPECT_NE(mine->getAlphaBlendState(), theirBlend) << "a missing state is cloned, not shared";
    EXPECT_TRUE(mine->getAlphaBlendState()->equals(*theirBlend));
}

TEST_F(ShaderTest, CloneSharesStatesAndCloneUnsharedCopiesThem)
{
    ShaderRefPtr shader(new Shader);
    shader->getOrCreateCullState()->setMode(CullState::CULL_CW);
    shader->getOrCreateLightState();
    ShaderRefPtr shared(shader->clone());
    EXPECT_EQ(shared->getCullState(), shader->getCullState());
    ShaderRefPtr unshared(shader->cloneUnshared());
    EXPECT_NE(unshared->getCullState(), shader->getCullState());
    EXPECT_TRUE(unshared->equals(*shader));
    // The copy must keep its link to the cache; without it, later changes could not invalidate
    // what is applied.
    EXPECT_EQ(unshared->getRenderStateCache(), &cache());
}

// Valid slots are 0 to 12. A state offered to a slot of another kind is refused before it is
// stored, so the fog slot stays empty.
TEST_F(ShaderTest, AStateMustMatchItsSlotAndSlotsStopAtTwelve)
{
    ShaderRefPtr shader(new Shader);
    LightStateRefPtr light(display().createLightState());
    EXPECT_THROW(shader->setRenderStateSlot(light.get(), RenderState::ID_FOG), GraphicsException);
    EXPECT_EQ(shader->getFogState(), nullptr);
    EXPECT_THROW(shader->getRenderState(13), quarn::core::OutOfBoundsException);
    EXPECT_THROW(shader->clearRenderState(13), quarn::core::OutOfBoundsException);
    shader->setRenderStateByID(light.get());
    EXPECT_EQ(shader->getLightState(), light.get());
}

TEST_F(ShaderTest, BlendingWithDepthWritesWarnsWhenBuilt)
{
    ShaderRefPtr shader(new Shader);
    AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    // Being switched on is not enough: a shader counts as transparent only if the destination
    // factor also lets the existing color through. No depth state is set, and depth writes are on
    // by default, hence the warning.
    blend->setDestinationFactor(AlphaBlendState::BLEND_ONE);
    EXPECT_TRUE(shader->isTransparent());
    shader->buildShader(*shader);
    EXPECT_NE(logText().find("Shader uses transparency but has depthbuffer writes enabled!"), std::string::npos);

    blend->setDestinationFactor(AlphaBlendState::BLEND_ZERO);
    EXPECT_FALSE(shader->isTransparent());
}

TEST_F(ShaderTest, PrintListsTheStatesInSlotOrder)
{
    ShaderRefPtr shader(new Shader);
    // The light state is created first but has the higher slot, so printing in creation order
    // would fail.
    LightState* light = shader->getOrCreateLightState();
    AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    std::ostringstream expected;
    expected << "<unnamed shader>\n---\nAlphaBlendState: " << static_cast<const void*>(blend)
             << "\n---\nLightState: " << static_cast<const void*>(light) << "\n";
    std::ostringstream out;
    shader->print(out);
    EXPECT_EQ(out.str(), expected.str());
}

TEST_F(ShaderTest, AMultiPassShaderAppliesOnePassAtATime)
{
    MultiPassShaderRefPtr shader(new MultiPassShader);
    ShaderRefPtr first(new Shader);
    ShaderRefPtr second(new Shader);
    second->getOrCreateLightState()->setEnabled(false);
    shader->addPass(first);
    // A null pass is ignored and takes no index, so `second` becomes pass 1.
    shader->addPass(nullptr);
    shader->addPass(second);
    EXPECT_EQ(shader->passCount(), 2u);

    EXPECT_EQ(shader->apply(0, nullptr), 13u);
    EXPECT_EQ(shader->apply(1, nullptr), 1u) << "only the light state differs";
    // An index past the last pass sends nothing and does not throw.
    EXPECT_EQ(shader->apply(2, nullptr), 0u);
    EXPECT_FALSE(shader->isTransparent());

    AlphaBlendState* blend = second->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setDestinationFactor(AlphaBlendState::BLEND_ONE);
    // One transparent pass makes the whole shader transparent, although the first pass is opaque.
    EXPECT_TRUE(shader->isTransparent());

    MultiPassShaderRefPtr copy(shader->clone());
    // Cloning copies the list of passes, not the passes, so a change to a pass shows in both
    // shaders.
    EXPECT_EQ(copy->getPasses()[1], second);
    shader->removePass(first);
    EXPECT_EQ(shader->passCount(), 1u);
}

} // namespace
} // namespace quarn::graphics::test
