#pragma once

#include <array>

#include "quarn/graphics/renderstate.h"

namespace quarn::math {
struct Plane;
}

namespace quarn::graphics {

// Face culling and the six user clip planes.
class CullState : public RenderState
{
public:
    enum Mode : std::int32_t { CULL_NONE = 0, CULL_CW = 1, CULL_CCW = 2 };

    static constexpr std::uint32_t CLIP_PLANE_COUNT = 6;

    // A plane as the device takes it: the normal's four components and the
    // distance.
    struct ClipPlane
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 1.0f;
        float distance = 0.0f;
    };

    Mode getMode() const { return m_mode; }
    void setMode(Mode mode) { change(m_mode, mode); }
    // Bit i set: clip plane i is enabled.
    std::uint32_t getClipPlaneMask() const { return m_clipPlaneMask; }
    // Both run the change protocol on every call. Indexes come from scripts
    // and files: one outside 0..5 throws.
    void enableClipPlane(std::uint32_t index, bool enabled);
    void setClipPlane(std::uint32_t index, const quarn::math::Plane& plane);
    bool isClipPlaneEnabled(std::uint32_t index) const;
    const ClipPlane& getClipPlane(std::uint32_t index) const;

    // Clip planes depend on what is drawn: always sent while one is enabled.
    bool differs(const RenderState& current) const override;
    void merge(const RenderState& other) override;

protected:
    explicit CullState(RenderStateCache* cache) : RenderState(ID_CULL, cache) {}
    CullState(const CullState&) = default;
    CullState& operator=(const CullState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    Mode m_mode = CULL_CCW;
    std::uint32_t m_clipPlaneMask = 0;
    std::array<ClipPlane, CLIP_PLANE_COUNT> m_clipPlanes{};
};

using CullStateRefPtr = quarn::core::RefPtr<CullState>;

} // namespace quarn::graphics
