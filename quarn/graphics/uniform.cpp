/*
 * Holds the name, type code and value pointer that uniforms share; a copy points at the source's
 * data until its subclass re-aims it.
 */
#include "quarn/graphics/uniform.h"

namespace quarn::graphics {

Uniform::Uniform(std::int32_t type, const std::string& name) : m_name(name), m_type(type) {}

Uniform::Uniform(const Uniform& other)
    : quarn::core::RefCounted(other), quarn::core::Updateable(other), m_value(other.m_value), m_count(other.m_count),
      m_name(other.m_name), m_type(other.m_type)
{
}

const void* Uniform::getValue(const void*) const { return m_value; }

} // namespace quarn::graphics
