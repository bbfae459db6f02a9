/*
 * Pins the defaults and comparison rules of the render state kinds and the side effects of
 * changing them. The tests create states through the fixture's display, alter them with setters,
 * and read the outcome from getters, from a listener's `told` list or from the record of the
 * currently applied states. Two comparisons are kept apart: `equals` looks at stored values, while
 * `differs` can report true even for equal states. Tests about invalidation first apply a state
 * through the cache, so that a later change shows up as its entry turning null.
 */
#include <gtest/gtest.h>

#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/logicalblendstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/math/plane.h"
#include "tests/quarn/graphics/statefixture.h"

namespace quarn::graphics::test {
namespace {

using RenderStateKindsTest = StateFixture;

// Floats are compared exactly on purpose: a default that is merely close to the expected value
// fails here. The kinds also disagree on their switch: alpha blend, alpha test and logical blend
// start off, while depth, light and stencil start on.
TEST_F(RenderStateKindsTest, NewStatesHoldTheirDefaults)
{
    AlphaBlendStateRefPtr blend(display().createAlphaBlendState());
    EXPECT_EQ(blend->getBlendColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(blend->getSourceFactor(), AlphaBlendState::BLEND_ONE);
    EXPECT_EQ(blend->getDestinationFactor(), AlphaBlendState::BLEND_ZERO);
    EXPECT_EQ(blend->getBlendOperation(), 0);
    EXPECT_FALSE(blend->isEnabled());

    AlphaTestStateRefPtr test(display().createAlphaTestState());
    EXPECT_FALSE(test->isEnabled());
    EXPECT_EQ(test->getFunction(), AlphaTestState::COMPARE_ALWAYS);
    EXPECT_EQ(test->getReference(), 0.0f);

    CullStateRefPtr cull(display().createCullState());
    EXPECT_EQ(cull->getMode(), CullState::CULL_CCW);
    EXPECT_EQ(cull->getClipPlaneMask(), 0u);
    // Index 5 is the last valid plane, so this read also covers the upper end of the range.
    EXPECT_EQ(cull->getClipPlane(5).w, 1.0f);

    DepthBufferStateRefPtr depth(display().createDepthBufferState());
    EXPECT_EQ(depth->getFunction(), DepthBufferState::COMPARE_LESS);
    EXPECT_TRUE(depth->isEnabled());
    EXPECT_TRUE(depth->isWritable());
    EXPECT_EQ(depth->getPolygonOffsetFactor(), 0.0f);
    EXPECT_EQ(depth->getPolygonOffsetUnits(), 0.0f);

    FillStateRefPtr fill(display().createFillState());
    EXPECT_EQ(fill->getPointDistanceAttenuation().x, 1.0f);
    EXPECT_EQ(fill->getPointDistanceAttenuation().w, 1.0f);
    EXPECT_EQ(fill->getLineWidth(), 1.0f);
    EXPECT_EQ(fill->getPointSize(), 1.0f);
    EXPECT_EQ(fill->getMinPointSize(), 0.0f);
    EXPECT_LT(fill->getMaxPointSize(), 0.0f) << "negative: the device maximum alone limits";
    EXPECT_EQ(fill->getColorMask(), 0xffffffffu);
    EXPECT_EQ(fill->getMode(), FillState::FILL_SOLID);
    EXPECT_FALSE(fill->getLineSmooth());

    FogStateRefPtr fog(display().createFogState());
    EXPECT_EQ(fog->getMode(), FogState::FOG_NONE);
    EXPECT_EQ(fog->getColor(), Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(fog->getDensity(), 1.0f);
    EXPECT_EQ(fog->getStart(), 0.0f);
    EXPECT_EQ(fog->getEnd(), 1.0f);

    // The temporary reference pointer lives until the end of the full expression, so the state
    // still exists when isEnabled() reads it.
    EXPECT_TRUE(LightStateRefPtr(display().createLightState())->isEnabled());

    LogicalBlendStateRefPtr logical(display().createLogicalBlendState());
    EXPECT_FALSE(logical->isEnabled());
    EXPECT_EQ(logical->getOperation(), LogicalBlendState::OR);

    MaterialStateRefPtr material(display().createMaterialState());
    EXPECT_EQ(material->getAmbient(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(material->getDiffuse(), Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(material->getSpecular(), Color(0, 0, 0, 1));
    EXPECT_EQ(material->getEmission(), Color(0, 0, 0, 1));
    EXPECT_EQ(material->getVertexColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(material->getShininess(), 0.0f);
    EXPECT_EQ(material->getReflection(), 0.0f);

    ShadeStateRefPtr shade(display().createShadeState());
    EXPECT_EQ(shade->getMode(), ShadeState::SHADE_GOURAUD);
    EXPECT_FALSE(shade->getNormalizeNormals());

    StencilBufferStateRefPtr stencil(display().createStencilBufferState());
    // The stencil test starts on but has no effect: its compare always passes and the three keep
    // operations leave the stencil contents as they are.
    EXPECT_TRUE(stencil->isEnabled());
    EXPECT_EQ(stencil->getFunction(), StencilBufferState::COMPARE_ALWAYS);
    EXPECT_EQ(stencil->getMask(), 1u);
    EXPECT_EQ(stencil->getReference(), 0);
    EXPECT_EQ(stencil->getFailOperation(), StencilBufferState::STENCIL_KEEP);
    EXPECT_EQ(stencil->getZFailOperation(), StencilBufferState::STENCIL_KEEP);
    EXPECT_EQ(stencil->getZPassOperation(), StencilBufferState::STENCIL_KEEP);
}

// When both states are off, equals ignores the remaining values. Here one source factor is
// BLEND_ONE and the other BLEND_SRC_ALPHA, yet the states are equal until one of them is switched
// on.
TEST_F(RenderStateKindsTest, DisabledStatesOfTheSwitchableKindsAreEqualWhateverElseTheyHold)
{
    AlphaBlendStateRefPtr blendA(display().createAlphaBlendState());
    AlphaBlendStateRefPtr blendB(display().createAlphaBlendState());
    blendB->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    EXPECT_TRUE(blendA->equals(*blendB));
    // The switch itself is compared, so off against on is a difference.
    blendB->setEnabled(true);
    EXPECT_FALSE(blendA->equals(*blendB));

    AlphaTestStateRefPtr testA(display().createAlphaTestState());
    AlphaTestStateRefPtr testB(display().createAlphaTestState());
    testB->setReference(0.7f);
    EXPECT_TRUE(testA->equals(*testB));

    DepthBufferStateRefPtr depthA(display().createDepthBufferState());
    DepthBufferStateRefPtr depthB(display().createDepthBufferState());
    // Depth states start enabled, so both have to be switched off before the writable flag stops
    // counting.
    depthA->setEnabled(false);
    depthB->setEnabled(false);
    depthB->setWritable(false);
    EXPECT_TRUE(depthA->equals(*depthB));

    LogicalBlendStateRefPtr logicalA(display().createLogicalBlendState());
    LogicalBlendStateRefPtr logicalB(display().createLogicalBlendState());
    logicalB->setOperation(LogicalBlendState::XOR);
    EXPECT_TRUE(logicalA->equals(*logicalB));

    StencilBufferStateRefPtr stencilA(display().createStencilBufferState());
    StencilBufferStateRefPtr stencilB(display().createStencilBufferState());
    // The default mask is 1, so 7 is a real difference for as long as the two states are enabled.
    stencilB->setMask(7);
    EXPECT_FALSE(stencilA->equals(*stencilB)) << "stencil states start enabled";
    stencilA->setEnabled(0);
    stencilB->setEnabled(0);
    EXPECT_TRUE(stencilA->equals(*stencilB));
}

TEST_F(RenderStateKindsTest, EqualityIgnoresListenersAndStatesOfOtherKindsDiffer)
{
    FogStateRefPtr fogA(display().createFogState());
    FogStateRefPtr fogB(display().createFogState());
    CountingListener listener;
    // Only one of the two has a listener, so equality has to rest on the fog values alone.
    fogB->setListener(&listener);
    EXPECT_TRUE(fogA->equals(*fogB));
    // The mode is still FOG_NONE, yet the changed end distance counts: fog has no switch that
    // hides its other values from equals.
    fogB->setEnd(2.0f);
    EXPECT_FALSE(fogA->equals(*fogB));

    LightStateRefPtr light(display().createLightState());
    // Comparing two kinds has to give false, not throw or read one kind's fields as the other's.
    EXPECT_FALSE(fogA->equals(*light));

    MaterialStateRefPtr materialA(display().createMaterialState());
    MaterialStateRefPtr materialB(display().createMaterialState());
    materialB->setEmission(Color(1, 0, 0, 1));
    EXPECT_FALSE(materialA->equals(*materialB)) << "emission counts though it is no property";
    EXPECT_TRUE(materialA->differs(*materialB));
}

// Until a plane is enabled, equals and differs agree. With one enabled, equals still compares
// values, but differs is true regardless, which forces the state to be sent again.
TEST_F(RenderStateKindsTest, ClipPlanesMakeCullStatesAlwaysDiffer)
{
    CullStateRefPtr a(display().createCullState());
    CullStateRefPtr b(display().createCullState());
    EXPECT_TRUE(a->equals(*b));
    EXPECT_FALSE(a->differs(*b));

    const quarn::math::Plane plane(quarn::math::Vector(0, 1, 0), 2.0f);
    // The loop borrows raw pointers; a and b keep the references, so both states outlive it.
    for (CullState* state : {a.get(), b.get()}) {
        state->setClipPlane(1, plane);
        state->enableClipPlane(1, true);
    }
    EXPECT_TRUE(a->equals(*b));
    EXPECT_TRUE(a->differs(*b));
    EXPECT_TRUE(a->differs(*a)) << "planes depend on what is drawn";

    // Planes whose bit is clear and the normal's w are not compared.
    b->setClipPlane(2, quarn::math::Plane(quarn::math::Vector(1, 0, 0), 5.0f));
    // Only the normal's w changes here, to 7, while the normal's direction and the distance of 2
    // stay the same.
    b->setClipPlane(1, quarn::math::Plane(quarn::math::Vector(0, 1, 0, 7), 2.0f));
    EXPECT_TRUE(a->equals(*b));
    // The plane's own distance does count: 3 against 2 on an enabled plane breaks equality.
    b->setClipPlane(1, quarn::math::Plane(quarn::math::Vector(0, 1, 0), 3.0f));
    EXPECT_FALSE(a->equals(*b));
}

// Valid indexes run from 0 to 5. Index 6 is the first one past the end, and 32 matches the width
// of a 32-bit mask, where a shift by the index would be undefined in C++. The range check
// therefore has to come before any bit work.
TEST_F(RenderStateKindsTest, ClipPlaneIndexesOutsideTheSixThrow)
{
    CullStateRefPtr cull(display().createCullState());
    CountingListener listener;
    cull->setListener(&listener);
    EXPECT_THROW(cull->enableClipPlane(6, true), quarn::core::OutOfBoundsException);
    EXPECT_THROW(cull->setClipPlane(6, quarn::math::Plane()), quarn::core::OutOfBoundsException);
    EXPECT_THROW(cull->isClipPlaneEnabled(32), quarn::core::OutOfBoundsException);
    // The mask and the listener show that the refused calls threw before they changed or announced
    // anything.
    EXPECT_EQ(cull->getClipPlaneMask(), 0u);
    EXPECT_TRUE(listener.told.empty());
}

TEST_F(RenderStateKindsTest, SettersThatDoNotCompareAlwaysInvalidateAndNotify)
{
    FillStateRefPtr fill(display().createFillState());
    // The state has to be recorded as current first; otherwise the null checked further down would
    // prove nothing.
    cache().applyState(fill.get(), RenderState::ID_FILL);
    CountingListener listener;
    fill->setListener(&listener);

    // 1.0 is already the line width. This setter compares first, so it returns without dropping
    // the cache entry or telling the listener.
    fill->setLineWidth(1.0f);
    EXPECT_EQ(current().getRenderState(RenderState::ID_FILL), fill.get());
    EXPECT_TRUE(listener.told.empty());

    // The point size is also 1.0 already, but this setter does not compare: the same value still
    // clears the entry and notifies.
    fill->setPointSize(1.0f);
    EXPECT_EQ(current().getRenderState(RenderState::ID_FILL), nullptr);
    EXPECT_EQ(listener.told.size(), 1u);

    CullStateRefPtr cull(display().createCullState());
    cull->setListener(&listener);
    // Plane 0 is already off, so this call changes nothing either. The listener is shared with the
    // fill state, which is why the count goes from 1 to 2.
    cull->enableClipPlane(0, false);
    EXPECT_EQ(listener.told.size(), 2u);
}

TEST_F(RenderStateKindsTest, AnyNonZeroSwitchesLineSmoothingAndStencilOn)
{
    FillStateRefPtr fill(display().createFillState());
    CountingListener listener;
    fill->setListener(&listener);
    // The number is reduced to a flag before it is compared. After 2 has switched smoothing on, 1
    // means the same value, so the listener hears of one change, not two.
    fill->setLineSmooth(2);
    EXPECT_TRUE(fill->getLineSmooth());
    fill->setLineSmooth(1);
    EXPECT_EQ(listener.told.size(), 1u);

    StencilBufferStateRefPtr stencil(display().createStencilBufferState());
    stencil->setEnabled(0);
    // Negative numbers count as on as well; a test for values above zero would fail here.
    stencil->setEnabled(-3);
    EXPECT_TRUE(stencil->isEnabled());
}

// A single offset of 4 yields the units 4 and the fixed factor -1. Factor and units are set as two
// separate changes, so the listener is told twice.
TEST_F(RenderStateKindsTest, PolygonOffsetSetsTheFactorThenTheUnits)
{
    DepthBufferStateRefPtr depth(display().createDepthBufferState());
    CountingListener listener;
    depth->setListener(&listener);
    depth->setPolygonOffset(4.0f);
    EXPECT_EQ(depth->getPolygonOffsetFactor(), -1.0f);
    EXPECT_EQ(depth->getPolygonOffsetUnits(), 4.0f);
    EXPECT_EQ(listener.told.size(), 2u);
}

// As floats, 0.0 and -0.0 compare equal, but their sign bits differ. A comparison of the raw bytes
// therefore reports a difference where operator== would not.
TEST_F(RenderStateKindsTest, FillStatesCompareBitForBit)
{
    FillStateRefPtr a(display().createFillState());
    FillStateRefPtr b(display().createFillState());
    a->setMinPointSize(0.0f);
    b->setMinPointSize(-0.0f);
    EXPECT_FALSE(a->equals(*b));
}

// Two separate objects with the same switch do not differ, so swapping one for the other needs no
// new send.
TEST_F(RenderStateKindsTest, LightStatesDifferOnlyByTheirSwitch)
{
    LightStateRefPtr a(display().createLightState());
    LightStateRefPtr b(display().createLightState());
    EXPECT_FALSE(a->differs(*b));
    b->setEnabled(false);
    EXPECT_TRUE(a->differs(*b));
}

// The order inside merge matters: the target first takes the source's listener, then notifies it,
// and only then copies the values. The callback therefore still reads the target as disabled,
// although it ends up enabled.
TEST_F(RenderStateKindsTest, MergeTakesOverCacheAndListenerAndTellsItBeforeTheValues)
{
    AlphaBlendStateRefPtr target(display().createAlphaBlendState());
    AlphaBlendStateRefPtr source(display().createAlphaBlendState());
    source->setEnabled(true);
    source->setDestinationFactor(AlphaBlendState::BLEND_ONE);

    struct SeesOldValues : renderstate::RenderStateListener
    {
        void renderStateChanged(RenderState& state) override
        {
            enabledWhenTold = static_cast<AlphaBlendState&>(state).isEnabled();
        }
        // Starts as true so that a listener that is never called fails the test just like one that
        // is called too late.
        bool enabledWhenTold = true;
    } listener;
    // Attached after the source's setters have run, so only the merge can reach the callback.
    source->setListener(&listener);
    cache().applyState(target.get(), RenderState::ID_ALPHA_BLEND);

    target->merge(*source);
    EXPECT_EQ(target->getListener(), &listener);
    EXPECT_FALSE(listener.enabledWhenTold);
    EXPECT_TRUE(target->isEnabled());
    EXPECT_EQ(target->getDestinationFactor(), AlphaBlendState::BLEND_ONE);
    EXPECT_EQ(current().getRenderState(RenderState::ID_ALPHA_BLEND), nullptr);
}

} // namespace
} // namespace quarn::graphics::test
