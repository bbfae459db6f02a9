#pragma once

#include "quarn/physics/joint.h"

namespace quarn::physics {

// Holds both bodies rigidly together.
class FixedJoint : public Joint
{
public:
    explicit FixedJoint(Space* space) : Joint(space) {}
};

} // namespace quarn::physics
