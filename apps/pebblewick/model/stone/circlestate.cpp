/*
 * Turns a slot number and the absolute time into an offset on a circle, then lets the base class
 * pull the stone there.
 */
#include "apps/pebblewick/model/stone/circlestate.h"

#include "quarn/math/quaternion.h"

namespace quarn::pebblewick::stone {

bool CircleState::step(double time, double dt)
{
    // Without a director: slot 0 of 1. Slot 1 of 4 starts a quarter turn ahead.
    int index = 0;
    int count = 1;
    if (m_director)
        m_director->getSlot(this, index, count);
    constexpr double TWO_PI = 6.283185307179586;
    // The absolute time keeps every stone's phase, whenever it joined.
    const double angle = (count > 0 ? double(index) / double(count) : 0.0) * TWO_PI + double(m_speed) * time;
    quarn::math::Vector offset =
        quarn::math::Quaternion(m_axis, float(angle)).rotate(quarn::math::Vector(m_radius, 0.0f, 0.0f));
    offset.w = 1.0f;
    setOffset(offset);
    return FollowObjectState::step(time, dt);
}

} // namespace quarn::pebblewick::stone
