/*
 * Ties the antagonist's throw animation to the start of a timed stone state and the throw sound to
 * its end.
 */
#include "apps/pebblewick/ghorm/throwanimationstate.h"

#include <cmath>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/ghorm/currentghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"
#include "apps/pebblewick/model/entity.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::ghorm {

float ThrowAnimationState::referenceDistance(float mass)
{
    // The cube root grows slowly: a mass of 8 gives 2 and a mass of 27 gives 3.
    return std::cbrt(mass);
}

void ThrowAnimationState::onStart()
{
    if (GhormAnimationController* animation = currentGhormAnimation())
        animation->playThrow();
}

void ThrowAnimationState::onStop()
{
    // The sound needs a position, so without a stone or a body none is played.
    Entity* stone = getStone();
    quarn::physics::Body* body = stone ? stone->getBody() : nullptr;
    if (!body)
        return;
    if (soundsystem::SoundController* sound = playSoundAt("sounds.ghorm.throw", body->position())) {
        sound->setVolume(1.0f);
        sound->setReferenceDistance(referenceDistance(stone->getMass()));
    }
}

} // namespace quarn::pebblewick::ghorm
