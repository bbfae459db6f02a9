/*
 * Checks how render states, the state cache and the modification listeners work together. The
 * cache keeps one slot for each kind of state and sends a state to the display only when the slot
 * does not already hold it or, for a null state, an equal of the default. Changing a state that is
 * in effect empties its slot, so the next apply sends it again, and its listener is told. The
 * fixture supplies the display, its cache and the states currently in effect, and the display
 * counts how often each kind was applied. Other tests cover cloning, merging, printing and the
 * ready-made states.
 */
#include "quarn/graphics/renderstate.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/readymadestates.h"
#include "quarn/graphics/shadestate.h"
#include "tests/quarn/graphics/statefixture.h"

namespace quarn::graphics::test {
namespace {

using RenderStateTest = StateFixture;

TEST_F(RenderStateTest, EveryIdMakesItsKindAndOnlyThirteenIdsHaveNames)
{
    // Indexed by state ID, so the order must follow the ID constants. An ID inserted in the middle
    // shifts all the names after it.
    const char* names[] = {"AlphaBlendState", "AlphaTestState",     "CullState",         "DepthBufferState",
                           "FillState",       "FogState",           "LightState",        "LogicalBlendState",
                           "MaterialState",   "ShadeState",         "ShaderProgramState", "StencilBufferState",
                           "TextureState"};
    for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id) {
        RenderStateRefPtr state(createRenderStateByID(display(), id));
        // The lines below dereference the state, so a null result has to end the test here.
        ASSERT_NE(state, nullptr) << id;
        EXPECT_EQ(state->getID(), static_cast<std::int32_t>(id));
        EXPECT_EQ(state->getCache(), &cache());
        EXPECT_STREQ(RenderState::getRenderStateName(id), names[id]);
    }
    // IDs run from 0 to 12, so 13 is the first one out of range. Creation and name lookup answer
    // it with null, whereas the cache throws when asked to apply it.
    EXPECT_EQ(createRenderStateByID(display(), 13), nullptr);
    EXPECT_EQ(RenderState::getRenderStateName(13), nullptr);
    EXPECT_EQ(RenderState::getRenderStateName(-1), nullptr);
}

TEST_F(RenderStateTest, AnUnchangedValueNeitherInvalidatesNorNotifies)
{
    AlphaTestStateRefPtr state(display().createAlphaTestState());
    ASSERT_TRUE(cache().applyState(state.get(), RenderState::ID_ALPHA_TEST));
    CountingListener listener;
    state->setListener(&listener);

    // A new alpha test state is already disabled, so this sets the value it has. Had it counted as
    // a change, the slot would now be empty and the state would be sent again for nothing.
    state->setEnabled(false);
    EXPECT_EQ(current().getRenderState(RenderState::ID_ALPHA_TEST), state.get());
    EXPECT_TRUE(listener.told.empty());
}

TEST_F(RenderStateTest, ChangingTheStateInEffectEmptiesOnlyItsSlotAndSendsItAgain)
{
    ShaderRefPtr shader(new Shader);
    AlphaTestStateRefPtr test(shader->getOrCreateAlphaTestState());
    CountingListener listener;
    test->setListener(&listener);
    // The result is the number of states sent. Nothing is in effect yet, so all 13 kinds go out,
    // those the shader does not define as defaults.
    EXPECT_EQ(shader->apply(0, nullptr), 13u);
    // Forget anything told so far, so that the count below covers only the change that follows.
    listener.told.clear();

    // Order matters inside the setter: it stores the value first, then empties the slot and tells
    // the listener, who may therefore read the new value.
    test->setReference(0.5f);
    EXPECT_EQ(test->getReference(), 0.5f) << "the value is stored before anyone is told";
    EXPECT_EQ(current().getRenderState(RenderState::ID_ALPHA_TEST), nullptr);
    for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id) {
        if (id != RenderState::ID_ALPHA_TEST) {
            EXPECT_NE(current().getRenderState(id), nullptr) << id;
        }
    }
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(listener.told[0], test.get());

    // The other 12 slots are still filled, so only the alpha test state is sent. Its apply count
    // becomes 2, one for each call of apply.
    EXPECT_EQ(shader->apply(0, nullptr), 1u);
    EXPECT_EQ(display().getApplyCount(RenderState::ID_ALPHA_TEST), 2u);
}

TEST_F(RenderStateTest, ChangingAStateThatIsNotInEffectOnlyNotifies)
{
    AlphaTestStateRefPtr applied(display().createAlphaTestState());
    AlphaTestStateRefPtr other(display().createAlphaTestState());
    cache().applyState(applied.get(), RenderState::ID_ALPHA_TEST);
    CountingListener listener;
    other->setListener(&listener);

    // The slot holds a different object of the same kind. The cache must compare the object and
    // not just the ID, or this change would needlessly evict the applied state.
    other->setEnabled(true);
    EXPECT_EQ(current().getRenderState(RenderState::ID_ALPHA_TEST), applied.get());
    EXPECT_EQ(listener.told.size(), 1u);
}

TEST_F(RenderStateTest, TheModificationListenerListsEachStateOnceInOrderOfFirstChange)
{
    AlphaTestStateRefPtr first(display().createAlphaTestState());
    LightStateRefPtr second(display().createLightState());
    renderstate::RenderStateModificationListener listener;
    first->setListener(&listener);
    second->setListener(&listener);

    // The first state changes three times, here and through both setReference calls, but is listed
    // once and keeps its place ahead of the second.
    first->setEnabled(true);
    // Light states start out enabled, so disabling one is a real change. Setting true would notify
    // nobody and leave the list one short.
    second->setEnabled(false);
    first->setReference(0.2f);
    first->setReference(0.3f);
    ASSERT_EQ(listener.getModifiedStates().size(), 2u);
    EXPECT_EQ(listener.getModifiedStates()[0], first.get());
    EXPECT_EQ(listener.getModifiedStates()[1], second.get());
}

TEST_F(RenderStateTest, TheCacheSendsEachStateOnceUntilInvalidated)
{
    AlphaBlendStateRefPtr blend(display().createAlphaBlendState());
    EXPECT_TRUE(cache().applyState(blend.get(), RenderState::ID_ALPHA_BLEND));
    // False means that nothing was sent, because this very state already fills the slot.
    EXPECT_FALSE(cache().applyState(blend.get(), RenderState::ID_ALPHA_BLEND));
    EXPECT_EQ(display().getApplyCount(RenderState::ID_ALPHA_BLEND), 1u);

    // Empties every slot without touching the states, so even an unchanged state is sent again.
    cache().invalidate();
    for (std::uint32_t id = 0; id < RenderState::RENDER_STATE_COUNT; ++id)
        EXPECT_EQ(current().getRenderState(id), nullptr);
    EXPECT_TRUE(cache().applyState(blend.get(), RenderState::ID_ALPHA_BLEND));
    EXPECT_EQ(display().getApplyCount(RenderState::ID_ALPHA_BLEND), 2u);
}

TEST_F(RenderStateTest, ANullStateAppliesTheDefaultStateUnlessAnEqualOneIsInEffect)
{
    EXPECT_TRUE(cache().applyState(nullptr, RenderState::ID_FILL));
    // The slot then holds the cache's own default object, not null, since null marks a slot whose
    // state is unknown.
    EXPECT_EQ(current().getRenderState(RenderState::ID_FILL),
              cache().getDefaultStates().getRenderState(RenderState::ID_FILL));
    EXPECT_FALSE(cache().applyState(nullptr, RenderState::ID_FILL));

    // A disabled blend state blends like the default one, whatever its
    // factors: the default is not sent over it.
    AlphaBlendStateRefPtr disabled(display().createAlphaBlendState());
    // The factor now differs from the default, but blending is still off, so the two states count
    // as equal.
    disabled->setSourceFactor(AlphaBlendState::BLEND_DST_COLOR);
    EXPECT_TRUE(cache().applyState(disabled.get(), RenderState::ID_ALPHA_BLEND));
    // Nothing is sent and the disabled state stays in effect.
    EXPECT_FALSE(cache().applyState(nullptr, RenderState::ID_ALPHA_BLEND));
    EXPECT_THROW(cache().applyState(nullptr, 13), quarn::core::Exception);
}

TEST_F(RenderStateTest, AStateKeptOnlyByTheCacheSurvivesItsOwnChange)
{
    // A plain pointer on purpose: a smart pointer would hold a second reference and hide the case
    // under test.
    FillState* fill = display().createFillState();
    cache().applyState(fill, RenderState::ID_FILL);
    ASSERT_EQ(fill->getReferenceCount(), 1);
    // The change empties the slot and so gives up the last reference while the setter is still
    // running. The state must not be deleted at that point, or the setter and the lines below
    // would use freed memory.
    fill->setLineWidth(2.0f);
    EXPECT_EQ(fill->getLineWidth(), 2.0f);
    EXPECT_EQ(fill->getReferenceCount(), 0);
    // Nobody owns the state once its count is 0, so this pointer takes it over and frees it at the
    // end of the test.
    RenderStateRefPtr adopt(fill);
}

TEST_F(RenderStateTest, AClonePreservesClassIdCacheListenerAndValues)
{
    CullStateRefPtr cull(display().createCullState());
    CountingListener listener;
    cull->setMode(CullState::CULL_CW);
    // Set after the mode, so that the listener is not told of that change.
    cull->setListener(&listener);
    RenderState* copy = cull->clone();
    // A clone starts without references, and the caller has to take ownership, as the last line of
    // this test does.
    EXPECT_EQ(copy->getReferenceCount(), 0);
    EXPECT_EQ(typeid(*copy), typeid(*cull));
    EXPECT_EQ(copy->getID(), cull->getID());
    EXPECT_EQ(copy->getCache(), cull->getCache());
    EXPECT_EQ(copy->getListener(), &listener);
    EXPECT_TRUE(copy->equals(*cull));
    EXPECT_NE(copy, cull.get());
    RenderStateRefPtr adopt(copy);
}

TEST_F(RenderStateTest, PrintWritesTheKindAndTheAddress)
{
    AlphaBlendStateRefPtr blend(display().createAlphaBlendState());
    std::ostringstream expected;
    // The text of a printed pointer depends on the standard library, so the expected string is
    // made by the same kind of stream instead of being spelled out.
    expected << "AlphaBlendState: " << static_cast<const void*>(blend.get());
    std::ostringstream out;
    blend->print(out);
    EXPECT_EQ(out.str(), expected.str());
}

TEST_F(RenderStateTest, MergingAStateOfAnotherKindThrows)
{
    AlphaBlendStateRefPtr blend(display().createAlphaBlendState());
    LightStateRefPtr light(display().createLightState());
    // Only states of the same kind can be merged. A mismatch throws instead of being ignored.
    EXPECT_THROW(blend->merge(*light), GraphicsException);
}

TEST_F(RenderStateTest, TheReadyMadeStatesCarryTheirSettings)
{
    AlphaBlendStateRefPtr blend(createTransparentBlendState());
    EXPECT_TRUE(blend->isEnabled());
    EXPECT_EQ(blend->getSourceFactor(), AlphaBlendState::BLEND_SRC_ALPHA);
    EXPECT_EQ(blend->getDestinationFactor(), AlphaBlendState::BLEND_INV_SRC_ALPHA);
    AlphaBlendStateRefPtr additive(createAdditiveBlendState());
    EXPECT_TRUE(additive->isEnabled());
    EXPECT_EQ(additive->getSourceFactor(), AlphaBlendState::BLEND_SRC_ALPHA);
    // Differs from the transparent state only in this factor: the destination is kept in full, so
    // drawing can only brighten it.
    EXPECT_EQ(additive->getDestinationFactor(), AlphaBlendState::BLEND_ONE);
    AlphaTestStateRefPtr cutout(createAlphaCutoutState());
    EXPECT_TRUE(cutout->isEnabled());
    EXPECT_EQ(cutout->getFunction(), AlphaTestState::COMPARE_GREATER);
    // 0.1 has no exact binary form, so the comparison allows for a small rounding difference.
    EXPECT_FLOAT_EQ(cutout->getReference(), 0.1f);
    CullStateRefPtr cull(createCullState(CullState::CULL_NONE));
    EXPECT_EQ(cull->getMode(), CullState::CULL_NONE);
    FillStateRefPtr wireframe(createWireframeFillState());
    EXPECT_EQ(wireframe->getMode(), FillState::FILL_WIREFRAME);
    ShadeStateRefPtr flat(createFlatShadeState());
    EXPECT_EQ(flat->getMode(), ShadeState::SHADE_FLAT);
}

} // namespace
} // namespace quarn::graphics::test
