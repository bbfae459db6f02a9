#pragma once

#include <limits>

#include "quarn/physics/joint.h"

namespace quarn::physics {

// A joint that keeps the anchors together and limits the turn between the
// bodies; the linear limits are carried along with copies.
class BallJoint : public Joint
{
public:
    explicit BallJoint(Space* space) : Joint(space) {}

    quarn::math::Vector angularLowerLimit{std::numeric_limits<float>::min(), std::numeric_limits<float>::min(),
                                          std::numeric_limits<float>::min()};
    quarn::math::Vector angularUpperLimit{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                          std::numeric_limits<float>::max()};
    quarn::math::Vector linearLowerLimit{-1e-5f, -1e-5f, -1e-5f};
    quarn::math::Vector linearUpperLimit{1e-5f, 1e-5f, 1e-5f};
};

} // namespace quarn::physics
