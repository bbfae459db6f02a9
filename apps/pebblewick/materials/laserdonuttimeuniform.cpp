/*
 * Animates a laser ring by writing its clock, phase and fade into one vector, to which m_value
 * points.
 */
#include "apps/pebblewick/materials/laserdonuttimeuniform.h"

#include <algorithm>
#include <cmath>

namespace quarn::pebblewick::materials {

namespace {

float smoothStep(float s)
{
    s = std::clamp(s, 0.0f, 1.0f);
    return (3.0f - 2.0f * s) * s * s;
}

} // namespace

LaserDonutTimeUniform::LaserDonutTimeUniform(int donutIndex)
    : Uniform(TYPE_VECTOR, "time"), m_donutIndex(static_cast<float>(donutIndex))
{
    m_value = &m_vector;
    m_count = 4;
    restart();
}

void LaserDonutTimeUniform::restart()
{
    m_vector = quarn::math::Vector(0.0f, 0.0f, 0.0f, m_donutIndex);
}

// Ring 1 has a fade of 0 until x reaches 2, starts there at smoothStep(0.5) = 0.5, peaks at x = 4
// and is back to 0 at 8, where the clamp keeps it.
void LaserDonutTimeUniform::update(double, double step)
{
    float& x = m_vector.x;
    x += 4.0f * static_cast<float>(step);
    m_vector.y = std::fmod(2.0f * m_donutIndex + x, 8.0f);
    if (x < 2.0f * m_donutIndex)
        m_vector.z = 0.0f;
    else if (x < 4.0f)
        m_vector.z = smoothStep(x / 4.0f);
    else
        m_vector.z = smoothStep((8.0f - x) / 4.0f);
}

} // namespace quarn::pebblewick::materials
