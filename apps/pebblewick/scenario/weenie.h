#pragma once

#include "quarn/math/spline.h"
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

class Bubble;

// The tail of a speech bubble: a textured strip of even width from the
// bubble's centre towards its target, ending 9/16 of the way there; the
// picture "textures.bubbles.weenie" gives it its taper and outline.
class Weenie : public quarn::objects::Visual
{
public:
    static constexpr unsigned POINT_COUNT = 10;
    // Position, normal and one texture coordinate pair.
    static constexpr std::uint32_t FORMAT_FLAGS = 259;

    Weenie(const quarn::math::Vector& target, Bubble* bubble);
    Weenie(const Weenie& other);
    ~Weenie() override;

    // The path from the bubble's world position towards the target; the
    // strip is rebuilt before it is drawn next.
    void rebuildPath();
    void updateMesh() override;
    bool classFlag() const override { return true; }
    quarn::objects::Visual* clone() const override { return new Weenie(*this); }

    const quarn::math::Vector& getTarget() const { return m_target; }
    void setTarget(const quarn::math::Vector& target) { m_target = target; }
    Bubble* getBubble() const { return m_bubble; }
    const quarn::math::Spline& getPath() const { return m_path; }
    unsigned getPointCount() const { return m_pointCount; }
    float getWidthScale() const { return m_widthScale; }
    // Half the strip's width, the same along the whole tail.
    float halfWidth() const { return m_widthScale * 2.5f * static_cast<float>(m_pointCount - 1); }

private:
    quarn::math::Vector direction(float t);

    Bubble* m_bubble;
    quarn::math::Vector m_target;
    quarn::math::Spline m_path;
    unsigned m_pointCount = POINT_COUNT;
    float m_widthScale = 0.0f;
};

} // namespace quarn::pebblewick
