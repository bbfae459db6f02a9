/*
 * Keeps a rotation matrix up to date for a shader, which reads it in place through the value
 * pointer set in the constructor.
 */
#include "apps/pebblewick/materials/rotationuniform.h"

#include <cmath>

#include "apps/pebblewick/renderer/uniformmanager.h"

namespace quarn::pebblewick::materials {

RotationUniform::RotationUniform(const std::string& name, float speed) : Uniform(TYPE_MATRIX, name), m_speed(speed)
{
    m_value = m_matrix.elements;
    m_count = 16;
}

RotationUniform::~RotationUniform()
{
    leaveManager();
}

void RotationUniform::joinManager(renderer::UniformManager* manager)
{
    // A manager that went away with its level is not touched.
    if (m_manager && renderer::UniformManager::isLive(m_manager))
        m_manager->removeUniform(this);
    m_manager = manager;
    if (m_manager)
        m_manager->addUniform(this);
}

void RotationUniform::update(double time, double)
{
    // The angle comes from the total time, not from added steps, so no rounding error builds up.
    // Speed 0.5 at time 2 gives 1 radian: c is about 0.54 and s about 0.84.
    const double angle = static_cast<double>(m_speed) * time;
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    m_matrix.elements[0] = c;
    m_matrix.elements[2] = s;
    m_matrix.elements[8] = -s;
    m_matrix.elements[10] = c;
}

} // namespace quarn::pebblewick::materials
