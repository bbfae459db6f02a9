#include "apps/pebblewick/pellix/animationstrategy.h"

#include <algorithm>
#include <array>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "quarn/math/quaternion.h"

namespace quarn::pebblewick::pellix::strategies {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

constexpr float RIGHT_ANGLE = 1.5707964f;
constexpr float INVERSE_RIGHT_ANGLE = 0.63661975f;

struct AimPose
{
    const char* name;
    Vector direction;
};

const std::array<AimPose, 5>& aimPoses()
{
    static const std::array<AimPose, 5> poses = {{
        {"upellixaimup", Vector(0.0f, 1.0f, 0.0f)},
        {"upellixaimleft", Vector(1.0f, 0.0f, 0.0f)},
        {"upellixaimcenter", Vector(0.0f, 0.0f, 1.0f)},
        {"upellixaimright", Vector(-1.0f, 0.0f, 0.0f)},
        {"upellixaimdown", Vector(0.0f, -1.0f, 0.0f)},
    }};
    return poses;
}

} // namespace

void AnimationStrategy::update(double time, double dt)
{
    (void)time;
    (void)dt;
}

void AnimationStrategy::blendAimPoses(const Vector& direction)
{
    Actor* actor = m_owner ? m_owner->getActor() : nullptr;
    if (!actor)
        return;
    auto* animation = dynamic_cast<ActorAnimationController*>(actor->getAnimationController());
    if (!animation)
        return;

    // A pose the model lacks was reported when the model was attached; the
    // others are still weighed.
    std::array<AnimationSlot*, 5> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (AnimationSlot& slot : animation->getSlots())
            if (slot.animation && slot.animation->getName() == aimPoses()[i].name)
                slots[i] = &slot;

    // Without a direction there is nothing to weigh: the poses stay as they
    // were this frame instead of fading.
    const float length = direction.length();
    if (!(length > 1e-6f)) {
        for (AnimationSlot* slot : slots)
            if (slot)
                slot->marked = true;
        return;
    }

    // The poses were authored for a gun held a little to the side.
    Vector d = direction * (1.0f / length);
    d = Quaternion(Vector(0.0f, 1.0f, 0.0f), AIM_POSE_TURN).rotate(d);
    if (quarn::objects::Node* node = actor->getNode())
        d = node->rotationAbsolute().inverse().rotate(d);

    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i] || !slots[i]->animation)
            continue;
        const float a = std::min(aimPoses()[i].direction.angle(d), RIGHT_ANGLE);
        slots[i]->animation->setWeight(1.0f - a * INVERSE_RIGHT_ANGLE);
        slots[i]->marked = true;
    }
}

} // namespace quarn::pebblewick::pellix::strategies
