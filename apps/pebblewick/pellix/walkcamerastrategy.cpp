#include "apps/pebblewick/pellix/walkcamerastrategy.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/walkvelocity.h"

namespace quarn::pebblewick::pellix::walkstate {

namespace {

// Below this a speed or a boom length divides into nothing useful.
constexpr float ZOOM_EPSILON = 0.00001f;

} // namespace

void WalkCameraStrategy::update(double time, double dt)
{
    followSpeed();
    LookCameraStrategy::update(time, dt);
    const float boom = (m_eye - m_pivot).length();
    if (boom > ZOOM_EPSILON)
        m_zoom += PITCH_ZOOM * std::sin(m_pitch) / boom;
}

void WalkCameraStrategy::followSpeed()
{
    Pellix* player = m_owner ? m_owner->getPellix() : nullptr;
    PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr;
    if (!character)
        return;
    using quarn::physics::CharacterController;
    const CharacterController::MovementState mode = character->getMovementState();
    if (mode == CharacterController::MS_RISING || mode == CharacterController::MS_FALLING) {
        // Without a jump impulse there is no speed to compare with: the
        // zoom stays where it was rather than turning into NaN.
        const float impulse = character->getJumpImpulse();
        if (!(impulse > ZOOM_EPSILON))
            return;
        float zoom = walkVelocity(*character).length() / impulse;
        if (zoom >= 0.0f)
            zoom = std::min(zoom, impulse);
        if (zoom > MINIMUM_ZOOM)
            m_zoom = zoom;
        return;
    }
    // Likewise without a run speed.
    const float runSpeed = character->getRunSpeed();
    if (!(runSpeed > ZOOM_EPSILON))
        return;
    const float backwards = std::clamp(-character->getRun() / runSpeed, 0.0f, 1.0f);
    if (backwards > 0.0f)
        m_zoom = std::max(MINIMUM_ZOOM, backwards);
    else
        m_zoom = std::max(MINIMUM_ZOOM, character->planarMovement().length() / runSpeed);
}

} // namespace quarn::pebblewick::pellix::walkstate
