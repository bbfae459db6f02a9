/*
 * Compares and copies the five colours and two floats of the surface. A new field has to be added
 * to both equalsImpl and merge, or states that differ in it would count as equal or lose it when
 * merged.
 */
#include "quarn/graphics/materialstate.h"

namespace quarn::graphics {

bool MaterialState::equalsImpl(const RenderState& state) const
{
    const MaterialState& other = static_cast<const MaterialState&>(state);
    return m_ambient == other.m_ambient && m_diffuse == other.m_diffuse && m_specular == other.m_specular &&
           m_shininess == other.m_shininess && m_emission == other.m_emission &&
           m_vertexColor == other.m_vertexColor && m_reflection == other.m_reflection;
}

bool MaterialState::differs(const RenderState& current) const
{
    // Uses the full comparison, so a change in one field is enough.
    return !equals(current);
}

void MaterialState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const MaterialState& other = sameKind<MaterialState>(state);
    takeOverFrom(other);
    m_ambient = other.m_ambient;
    m_diffuse = other.m_diffuse;
    m_specular = other.m_specular;
    m_emission = other.m_emission;
    m_vertexColor = other.m_vertexColor;
    m_shininess = other.m_shininess;
    m_reflection = other.m_reflection;
}

} // namespace quarn::graphics
