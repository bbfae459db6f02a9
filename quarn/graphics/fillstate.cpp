/*
 * Keeps the line, point and fill settings of a render state. The setters here store a value and
 * then call changed(), while equalsImpl and merge work over one and the same set of fields. A
 * field added to the state has to go into both, or differing states compare equal and a merge
 * leaves the old value behind.
 */
#include "quarn/graphics/fillstate.h"

#include <bit>

namespace quarn::graphics {

namespace {

// Compares bit patterns, so 0.0 and -0.0 differ, while a NaN equals another NaN with the same
// bits.
bool same(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

} // namespace

quarn::math::Vector FillState::getPointDistanceAttenuation() const
{
    // Only three factors are stored; the fourth component is always 1, and the setter ignores the
    // one it is given.
    return quarn::math::Vector(m_attenuation[0], m_attenuation[1], m_attenuation[2], 1.0f);
}

// The point setters skip the comparison: they always invalidate and notify.
void FillState::setPointDistanceAttenuation(const quarn::math::Vector& attenuation)
{
    m_attenuation[0] = attenuation.x;
    m_attenuation[1] = attenuation.y;
    m_attenuation[2] = attenuation.z;
    changed();
}

void FillState::setPointSize(float size)
{
    m_pointSize = size;
    changed();
}

void FillState::setMinPointSize(float size)
{
    m_minPointSize = size;
    changed();
}

void FillState::setMaxPointSize(float size)
{
    m_maxPointSize = size;
    changed();
}

bool FillState::equalsImpl(const RenderState& state) const
{
    // The cast is unchecked, so the caller must pass a FillState.
    const FillState& other = static_cast<const FillState&>(state);
    for (int i = 0; i < 3; ++i) {
        if (!same(m_attenuation[i], other.m_attenuation[i]))
            return false;
    }
    return same(m_lineWidth, other.m_lineWidth) && same(m_pointSize, other.m_pointSize) &&
           same(m_minPointSize, other.m_minPointSize) && same(m_maxPointSize, other.m_maxPointSize) &&
           m_colorMask == other.m_colorMask && m_mode == other.m_mode && m_lineSmooth == other.m_lineSmooth &&
           m_pointSprites == other.m_pointSprites;
}

void FillState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const FillState& other = sameKind<FillState>(state);
    takeOverFrom(other);
    // The fields are copied directly, not through the setters, which would call changed() once for
    // each value.
    for (int i = 0; i < 3; ++i)
        m_attenuation[i] = other.m_attenuation[i];
    m_lineWidth = other.m_lineWidth;
    m_pointSize = other.m_pointSize;
    m_minPointSize = other.m_minPointSize;
    m_maxPointSize = other.m_maxPointSize;
    m_colorMask = other.m_colorMask;
    m_mode = other.m_mode;
    m_lineSmooth = other.m_lineSmooth;
    m_pointSprites = other.m_pointSprites;
}

} // namespace quarn::graphics
