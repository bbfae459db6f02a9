#pragma once

#include "quarn/graphics/uniforms.h"

namespace quarn::graphics::uniforms {

// The running time, named "time": each update adds the time step times the
// factor. Its owner puts it on an update list to make it run.
class TimeUniform : public ScalarUniform<float, Uniform::TYPE_FLOAT>
{
public:
    TimeUniform();
    TimeUniform(const TimeUniform& other) = default;

    void update(double time, double deltaTime) override;

    float getTime() const { return m_data; }
    void setTime(float time) { m_data = time; }
    float getFactor() const { return m_factor; }
    void setFactor(float factor) { m_factor = factor; }

private:
    float m_factor = 1.0f;
};

} // namespace quarn::graphics::uniforms
