#pragma once

#include <algorithm>
#include <cstdint>

#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/ropejoint.h"

namespace quarn::pebblewick {

class Rope;

// The tube along a rope: ten rings of nine vertices per rope element on a
// smooth curve through the rope's ends and inner elements, refilled every
// frame, never culled.
class RopeVisual : public quarn::objects::Visual
{
public:
    static constexpr int RINGS_PER_ELEMENT = 10;
    static constexpr int VERTICES_PER_RING = 9;
    static constexpr float RADIUS = 0.025f;

    RopeVisual(Rope* rope, quarn::physics::RopeJoint* joint)
        : m_rope(rope), m_joint(joint), m_elements(joint ? std::max(joint->getNodeCount(), 2) : 2)
    {
    }
    RopeVisual(const RopeVisual& other) = default;

    // The buffers for the joint's element count, then a fill.
    void updateMesh() override;
    // Fills the vertices: a collapsed tube at the origin until both ends are
    // there.
    void updateVertices() override;
    float boundingSphereRadius() override;
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new RopeVisual(*this); }
    // Marks the vertices changed, so the engine refills them each frame.
    void update(double time, double deltaTime) override;

    // The world point of one end: its body's attachment, else the joint's
    // anchor there.
    quarn::math::Vector endPoint(int end) const;
    // Whether the entities the rope names are in its world and the joint
    // stands.
    bool hasEnds() const;
    // The rope tore its joint down: the tube collapses until a new one.
    void detachJoint() { m_joint = nullptr; }

    static std::uint32_t ringCount(int elements) { return std::uint32_t(RINGS_PER_ELEMENT * elements); }
    static std::uint32_t vertexCount(int elements) { return ringCount(elements) * VERTICES_PER_RING; }
    static std::uint32_t indexCount(int elements) { return std::uint32_t(480 * elements - 96); }

private:
    int elementCount() const;

    Rope* m_rope;
    quarn::physics::RopeJoint* m_joint;
    // Fixed with the buffers' sizes when the visual is made.
    int m_elements;
};

} // namespace quarn::pebblewick
