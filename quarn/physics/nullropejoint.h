#pragma once

#include "quarn/physics/ropejoint.h"

namespace quarn::physics {

// A rope joint of the null space: the description only, never a rope.
class NullRopeJoint : public RopeJoint
{
public:
    explicit NullRopeJoint(Space* space) : RopeJoint(space) {}
    NullRopeJoint(const NullRopeJoint& other) = default;

    Joint* clone() const override { return new NullRopeJoint(*this); }
    void destroyImpl() override {}
    void buildImpl() override {}
    quarn::math::Vector nodePosition(int) const override { return {}; }
};

} // namespace quarn::physics
