#pragma once

#include "quarn/core/controller.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::pebblewick::ghorm {

// Feeds the ribbon's shader the time since the jump began, in the x
// component of its "translation" uniform.
class JumpTailController : public quarn::core::Controller
{
public:
    static constexpr const char* UNIFORM = "translation";

    JumpTailController(quarn::graphics::uniforms::VectorUniform* uniform, double flightTime)
        : m_uniform(uniform), m_flightTime(flightTime)
    {
    }
    JumpTailController(const JumpTailController& other) = default;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override { return new JumpTailController(*this); }

    quarn::graphics::uniforms::VectorUniform* getUniform() const { return m_uniform.get(); }
    double getFlightTime() const { return m_flightTime; }
    double getElapsed() const { return m_elapsed; }

private:
    quarn::core::RefPtr<quarn::graphics::uniforms::VectorUniform> m_uniform;
    double m_flightTime;
    double m_elapsed = 0.0;
};

} // namespace quarn::pebblewick::ghorm
