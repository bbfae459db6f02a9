#pragma once

#include <cstdint>

#include "quarn/math/spline.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick::ghorm {

// The glowing ribbon along a jump's arc: a horizontal band 0.5 units wide
// of 100 cross-sections, square to the jump's horizontal direction, ending
// short of the landing point.
class JumpTailVisual : public quarn::objects::Visual
{
public:
    static constexpr std::uint32_t SECTIONS = 100;
    static constexpr std::uint32_t VERTEX_COUNT = 2 * SECTIONS;
    static constexpr std::uint32_t INDEX_COUNT = 6 * (SECTIONS - 1);
    // Half the ribbon's width.
    static constexpr float HALF_WIDTH = 0.25f;

    // Keeps a copy of the path.
    JumpTailVisual(const quarn::math::Spline& path, float width);
    JumpTailVisual(const JumpTailVisual& other) = default;

    void updateMesh() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new JumpTailVisual(*this); }

    const quarn::math::Spline& getPath() const { return m_path; }
    float getWidth() const { return m_width; }

private:
    quarn::math::Spline m_path;
    float m_width;
};

} // namespace quarn::pebblewick::ghorm
