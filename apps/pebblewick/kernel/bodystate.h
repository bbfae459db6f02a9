#pragma once

#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::kernel {

// A snapshot of a body's motion at one world time. A zero snapshot has time
// 0, identity orientations and every vector (0, 0, 0, 1).
struct BodyState
{
    double time = 0.0;
    quarn::math::Quaternion orientation;
    quarn::math::Quaternion inverseOrientation;
    quarn::math::Vector position;
    quarn::math::Vector angularVelocity;
    quarn::math::Vector linearVelocity;

    // A filled snapshot; the inverse is the conjugate over the squared norm
    // (a zero norm counts as 1).
    static BodyState make(double time, const quarn::math::Quaternion& orientation,
                          const quarn::math::Vector& position, const quarn::math::Vector& angularVelocity,
                          const quarn::math::Vector& linearVelocity);

    bool operator==(const BodyState& other) const;
};

} // namespace quarn::pebblewick::kernel
