#pragma once

#include <cstdint>

#include "quarn/physics/joint.h"

namespace quarn::physics {

// A rope of nodes hung between two attachment points, each carried into
// the world by the pose of its body.
class RopeJoint : public Joint
{
public:
    explicit RopeJoint(Space* space) : Joint(space) {}

    // Attachments are read at the next build and do not mark the joint
    // dirty: set them before the bodies. A back end may move the ends of a
    // rope it has built.
    virtual void setAttachment1(const quarn::math::Vector& attachment) { m_attachment1 = attachment; }
    virtual void setAttachment2(const quarn::math::Vector& attachment) { m_attachment2 = attachment; }
    const quarn::math::Vector& getAttachment1() const { return m_attachment1; }
    const quarn::math::Vector& getAttachment2() const { return m_attachment2; }
    // The world position of one rope node; the zero point while no rope exists.
    virtual quarn::math::Vector nodePosition(int index) const = 0;

    std::int32_t getNodeCount() const { return m_nodeCount; }
    void setNodeCount(std::int32_t count) { m_nodeCount = count; }
    float getTotalMass() const { return m_totalMass; }
    void setTotalMass(float mass) { m_totalMass = mass; }
    float getLength() const { return m_length; }

protected:
    void setLength(float length) { m_length = length; }

private:
    std::int32_t m_nodeCount = 10;
    float m_totalMass = 2.0f;
    float m_length = 0.0f;
    quarn::math::Vector m_attachment1{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_attachment2{0.0f, 0.0f, 0.0f};
};

} // namespace quarn::physics
