/*
 * Checks that the type registry knows the effect passes, the alpha transition types and two render
 * passes from outside the fx module. Each call hands expectRegistered one braced record with the
 * full type name, its base, two lists of names and a number. The checks share no state and can
 * stand in any order.
 */
#include <gtest/gtest.h>

#include "tests/support/reflectedtypes.h"

namespace quarn::fx {
namespace {

TEST(EffectsRegistrationTest, TheEffectsAreRegisteredByName)
{
    // The fields are matched by position, so an empty list must still be written as {} or the
    // later ones would shift.
    quarn::test::expectRegistered({"quarn::render::NormalRenderPass", {"quarn::render::RenderPass"}, {}, {}, 1});
    quarn::test::expectRegistered({"quarn::render::passes::ParticleOverdrawRenderPass",
                                   {"quarn::render::passes::DefaultRenderPass"},
                                   {},
                                   {"texture"},
                                   2});
    quarn::test::expectRegistered({"quarn::fx::BlurRenderPass",
                                   {"quarn::render::RenderPass"},
                                   {},
                                   {"standardDeviation", "kernelSize", "texture", "swizzleOperator"},
                                   1});
    quarn::test::expectRegistered({"quarn::fx::MotionBlurPass",
                                   {"quarn::render::QuadRenderPass"},
                                   {},
                                   {"alpha", "bufferCount", "feedback"},
                                   1});
    // The four names here stand in the third field, while the other records that list names put
    // them in the fourth.
    quarn::test::expectRegistered(
        {"quarn::fx::OutlineRenderPass",
         {"quarn::render::RenderPass"},
         {"addException", "removeException", "removeAllExceptions", "createOutlineShader"},
         {},
         1});
    quarn::test::expectRegistered(
        {"quarn::fx::AlphaTransitionMaterial", {"quarn::graphics::Material"}, {}, {"texture"}, 1});
    quarn::test::expectRegistered(
        {"quarn::fx::AlphaTransitionController", {"quarn::core::Controller"}, {}, {}, 2});
    quarn::test::expectRegistered({"quarn::fx::ScriptRenderPass", {"quarn::render::RenderPass"}, {}, {"script"}, 1});
}

} // namespace
} // namespace quarn::fx
