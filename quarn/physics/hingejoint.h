#pragma once

#include <numbers>

#include "quarn/physics/joint.h"

namespace quarn::physics {

// Lets the bodies turn about one axis each, within the angle limits.
class HingeJoint : public Joint
{
public:
    explicit HingeJoint(Space* space) : Joint(space) {}

    quarn::math::Vector axis1{1.0f, 0.0f, 0.0f};
    quarn::math::Vector axis2{1.0f, 0.0f, 0.0f};
    float lowerLimit = -std::numbers::pi_v<float>;
    float upperLimit = std::numbers::pi_v<float>;
};

} // namespace quarn::physics
