#pragma once

#include "quarn/physics/ropejoint.h"

class btSoftBody;

namespace quarn::bullet {

// A rope as a Bullet soft body: a chain of point masses joined by links,
// its end nodes anchored to the rigid bodies of the two bodies, or pinned
// where a body is missing.
class BulletRopeJoint : public quarn::physics::RopeJoint
{
public:
    static constexpr const char* TOO_SHORT = "RopeJoint must have >=2 Elements";

    explicit BulletRopeJoint(quarn::physics::Space* space) : RopeJoint(space) {}
    // The copy has no rope until it is built.
    BulletRopeJoint(const BulletRopeJoint& other) : RopeJoint(other) {}
    ~BulletRopeJoint() override { destroyImpl(); }

    Joint* clone() const override { return new BulletRopeJoint(*this); }
    void destroyImpl() override;
    void buildImpl() override;
    void setAttachment1(const quarn::math::Vector& attachment) override;
    void setAttachment2(const quarn::math::Vector& attachment) override;
    quarn::math::Vector nodePosition(int index) const override;

    btSoftBody* rope() const { return m_rope; }

private:
    void moveEnd(int node, quarn::physics::Body* body, const quarn::math::Vector& attachment);

    btSoftBody* m_rope = nullptr;
    quarn::physics::Space* m_ropeSpace = nullptr;
};

} // namespace quarn::bullet
