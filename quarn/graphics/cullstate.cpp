/*
 * Guards, stores, compares and copies the culling mode and the clip planes. The mask decides which
 * stored planes count: equality looks only at enabled ones, while merge copies them all. Storing a
 * plane does not enable it, so the two calls may come in either order.
 */
#include "quarn/graphics/cullstate.h"

#include "quarn/core/outofboundsexception.h"
#include "quarn/math/plane.h"

namespace quarn::graphics {

namespace {

void checkPlaneIndex(std::uint32_t index)
{
    if (index >= CullState::CLIP_PLANE_COUNT)
        QUARN_THROW(quarn::core::OutOfBoundsException, index, CullState::CLIP_PLANE_COUNT);
}

} // namespace

void CullState::enableClipPlane(std::uint32_t index, bool enabled)
{
    checkPlaneIndex(index);
    // For index 2 the bit is 1 << 2 = 4: enabling turns mask 1 into 5, disabling turns 5 back into
    // 1.
    if (enabled)
        m_clipPlaneMask |= 1u << index;
    else
        m_clipPlaneMask &= ~(1u << index);
    changed();
}

void CullState::setClipPlane(std::uint32_t index, const quarn::math::Plane& plane)
{
    checkPlaneIndex(index);
    m_clipPlanes[index] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.normal.w, plane.distance};
    changed();
}

bool CullState::isClipPlaneEnabled(std::uint32_t index) const
{
    checkPlaneIndex(index);
    return (m_clipPlaneMask & (1u << index)) != 0;
}

const CullState::ClipPlane& CullState::getClipPlane(std::uint32_t index) const
{
    checkPlaneIndex(index);
    return m_clipPlanes[index];
}

bool CullState::equalsImpl(const RenderState& state) const
{
    const CullState& other = static_cast<const CullState&>(state);
    if (m_mode != other.m_mode || m_clipPlaneMask != other.m_clipPlaneMask)
        return false;
    for (std::uint32_t i = 0; i < CLIP_PLANE_COUNT; ++i) {
        // The masks are known to be equal here, so testing one is enough; a plane disabled in both
        // states cannot tell them apart.
        if (!(m_clipPlaneMask & (1u << i)))
            continue;
        const ClipPlane& a = m_clipPlanes[i];
        const ClipPlane& b = other.m_clipPlanes[i];
        if (a.x != b.x || a.y != b.y || a.z != b.z || a.distance != b.distance)
            return false;
    }
    return true;
}

bool CullState::differs(const RenderState& current) const
{
    const CullState& other = static_cast<const CullState&>(current);
    // An enabled plane on either side forces a send even when the states are equal. With both
    // masks zero, only the mode is left for equalsImpl to compare.
    if (m_clipPlaneMask != 0 || other.m_clipPlaneMask != 0)
        return true;
    return !equals(current);
}

void CullState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const CullState& other = sameKind<CullState>(state);
    takeOverFrom(other);
    m_mode = other.m_mode;
    m_clipPlaneMask = other.m_clipPlaneMask;
    m_clipPlanes = other.m_clipPlanes;
}

} // namespace quarn::graphics
