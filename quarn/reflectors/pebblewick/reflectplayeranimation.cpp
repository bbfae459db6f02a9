/*
 * Lets scripts put the rucksack, the tool and the battery on the player and take them off again,
 * through the controller that a Pellix hands out as its animationController property.
 */
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectPlayerAnimationController()
{
    using quarn::pebblewick::pellix::controllers::AnimationController;
    // The methods come in attach and detach pairs. A new piece needs both entries, or scripts
    // could put it on but not take it off by name.
    return quarn::reflect::Reflector<AnimationController>(
               "quarn::pebblewick::pellix::controllers::AnimationController")
        .base<quarn::pebblewick::ActorAnimationController>()
        .method("attachRucksack", &AnimationController::attachRucksack)
        .method("detachRucksack", &AnimationController::detachRucksack)
        .method("attachTool", &AnimationController::attachTool)
        .method("detachTool", &AnimationController::detachTool)
        .method("attachBattery", &AnimationController::attachBattery)
        .method("detachBattery", &AnimationController::detachBattery)
        .refPtr()
        .type();
}

void reflectPlayerAnimation()
{
    reflectPlayerAnimationController();
}

} // namespace quarn::pebblewickreflectors
