#pragma once

#include "quarn/math/vector.h"
#include "quarn/objects/node.h"

namespace quarn::fx {

// A node defining a scalar field around its local translation for implicit
// surfaces: r² / d², 1 at the radius, falling with the inverse square of the
// distance.
class MetaBall : public quarn::objects::Node
{
public:
    MetaBall() = default;
    MetaBall(const MetaBall& other) = default;

    MetaBall* clone() const override { return new MetaBall(*this); }

    // ---- virtual operations after the node's ----
    // Infinite at the ball's own position.
    virtual float fieldValue(const quarn::math::Vector& point);

    float getParameter() const { return m_parameter; }
    void setParameter(float value) { m_parameter = value; }
    float getRadius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }

private:
    // Carried along with the ball; the field does not read it.
    float m_parameter = 1.0f;
    float m_radius = 1.0f;
};

} // namespace quarn::fx
