#pragma once

#include <numbers>

#include "quarn/logic/nodecontroller.h"
#include "quarn/math/vector.h"

namespace quarn::logic::controllers {

// Turns its node about a fixed axis at a constant speed. Each evaluation
// applies the angle worked out at the one before, so the node lags the
// absolute time by one evaluation.
class NodeRotationController : public NodeController
{
public:
    NodeRotationController() = default;
    NodeRotationController(float speed, const quarn::math::Vector& axis) : m_speed(speed), m_axis(axis) {}
    NodeRotationController(const NodeRotationController& other) = default;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override;

    float getSpeed() const { return m_speed; }
    const quarn::math::Vector& getAxis() const { return m_axis; }
    float getAngle() const { return m_angle; }

private:
    float m_speed = std::numbers::pi_v<float>; // radians per second
    quarn::math::Vector m_axis = quarn::math::Vector::AXIS_Y;
    float m_angle = 0.0f;
};

} // namespace quarn::logic::controllers
