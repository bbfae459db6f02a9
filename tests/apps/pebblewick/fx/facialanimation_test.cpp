/*
 * Feeds frames, weights and list entries to a facial animation and its controller and checks what
 * they hold afterwards. Frames are compared by their times alone, pulled out by a small helper, as
 * the time decides both the order and the duration. The last test also asks the type registry for
 * the types by name, so a type that is not registered fails there.
 */
#include "apps/pebblewick/fx/facialanimation.h"

#include <gtest/gtest.h>

#include "apps/pebblewick/fx/facialanimationcontroller.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::pebblewick {
namespace {

std::vector<double> times(const FacialAnimation& animation)
{
    std::vector<double> result;
    for (const FacialAnimationFrame& frame : animation.getFrames())
        result.push_back(frame.time);
    return result;
}

TEST(FacialAnimationTest, FramesStaySortedAndTheDurationSpansThem)
{
    FacialAnimationRefPtr animation(new FacialAnimation("blink"));
    EXPECT_EQ(animation->getDuration(), 0.0f);
    // The times go in as 2.0, 0.5, 1.0, so the sorted list below has to come from addFrame itself.
    // The duration is last minus first: 2.0 - 0.5 = 1.5.
    animation->addFrame({0.1f, 0.2f, 2.0});
    EXPECT_EQ(animation->getDuration(), 0.0f) << "a single frame";
    animation->addFrame({0.3f, 0.4f, 0.5});
    animation->addFrame({0.5f, 0.6f, 1.0});
    EXPECT_EQ(times(*animation), (std::vector<double>{0.5, 1.0, 2.0}));
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);

    // A second frame at 1.0 joins the first one. The removal matches by time, not by the offsets
    // 9.0, and takes one of the two, so a single 1.0 is left.
    animation->addFrame({0.7f, 0.8f, 1.0});
    animation->removeFrame({9.0f, 9.0f, 1.0});
    EXPECT_EQ(times(*animation), (std::vector<double>{0.5, 1.0, 2.0})) << "one frame at 1.0, whatever its offset";
    animation->removeFrame({0.0f, 0.0f, 7.0});
    EXPECT_EQ(animation->getFrames().size(), 3u);
    animation->clearFrames();
    EXPECT_TRUE(animation->getFrames().empty());
}

TEST(FacialAnimationTest, TheWeightSwitchesTheAnimationOnAboveOneHalf)
{
    FacialAnimation animation;
    // The limit 0.5 itself still counts as off, and the stored weight is 0 or 1, not the value
    // passed in.
    const struct
    {
        float weight;
        bool active;
        float stored;
    } cases[] = {{0.5f, false, 0.0f}, {0.51f, true, 1.0f}, {3.0f, true, 1.0f}, {-1.0f, false, 0.0f}};
    for (const auto& c : cases) {
        animation.setWeight(c.weight);
        EXPECT_EQ(animation.isActive(), c.active) << c.weight;
        EXPECT_EQ(animation.getWeight(), c.stored) << c.weight;
    }
}

TEST(FacialAnimationTest, TheControllerListsItsAnimationsAndScriptsKnowTheTypes)
{
    FacialAnimationController controller;
    FacialAnimationRefPtr first(new FacialAnimation("a")), second(new FacialAnimation("b"));
    controller.addAnimation(first.get());
    controller.addAnimation(second.get());
    // The list now reads a, b, a. Removing a takes its first entry and leaves b, a, which is why b
    // comes first and a is still found by name.
    controller.addAnimation(first.get());
    controller.removeAnimation(first.get());
    ASSERT_EQ(controller.getFacialAnimations().size(), 2u);
    EXPECT_EQ(controller.getFacialAnimations()[0], second);
    EXPECT_EQ(controller.getAnimationByName("a"), first.get());
    controller.clearAnimations();
    EXPECT_TRUE(controller.getAnimations().empty());

    for (const char* name : {"quarn::pebblewick::FacialAnimationFrame", "quarn::pebblewick::FacialAnimation",
                             "quarn::pebblewick::FacialAnimationController",
                             "quarn::pebblewick::CameraShakeController"})
        EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName(name), nullptr) << name;
}

} // namespace
} // namespace quarn::pebblewick
