/*
 * Builds snapshots of a body's motion and compares them exactly, field by field, without a
 * tolerance.
 */
#include "apps/pebblewick/kernel/bodystate.h"

namespace quarn::pebblewick::kernel {

namespace {

bool same(const quarn::math::Vector& a, const quarn::math::Vector& b)
{
    // Plain float comparison: 0.0 equals -0.0, but a NaN component makes a vector differ even from
    // itself.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool same(const quarn::math::Quaternion& a, const quarn::math::Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

BodyState BodyState::make(double time, const quarn::math::Quaternion& orientation,
                          const quarn::math::Vector& position, const quarn::math::Vector& angularVelocity,
                          const quarn::math::Vector& linearVelocity)
{
    BodyState state;
    state.time = time;
    state.orientation = orientation;
    // Derived once here and stored; code that changes orientation afterwards has to renew it too.
    state.inverseOrientation = orientation.inverse();
    state.position = position;
    state.angularVelocity = angularVelocity;
    state.linearVelocity = linearVelocity;
    return state;
}

bool BodyState::operator==(const BodyState& other) const
{
    // Compares numbers, not rotations: q and -q turn a body the same way yet count as different.
    return time == other.time && same(orientation, other.orientation) &&
           same(inverseOrientation, other.inverseOrientation) && same(position, other.position) &&
           same(angularVelocity, other.angularVelocity) && same(linearVelocity, other.linearVelocity);
}

} // namespace quarn::pebblewick::kernel
