/*
 * Sums scaled time steps into one float, ignoring the absolute time, and clears ScalarUniform's
 * default fixed flag.
 */
#include "quarn/graphics/timeuniform.h"

namespace quarn::graphics::uniforms {

TimeUniform::TimeUniform() : ScalarUniform(0.0f, "time") { m_fixed = false; }

void TimeUniform::update(double, double deltaTime) { m_data += static_cast<float>(deltaTime) * m_factor; }

} // namespace quarn::graphics::uniforms
