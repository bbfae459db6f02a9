#pragma once

#include "apps/pebblewick/pellix/hudcomponent.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Camera;
}

namespace quarn::pebblewick::pellix {

// Shows the cut line while the player aims: a line through the screen's
// centre from the point under the cursor to its mirror image, an arrow at
// each end and a crosshair in the middle.
class SplitMarker : public HudComponent
{
public:
    // A cursor this close to the centre (in pixels) draws no line.
    static constexpr float MINIMUM_LENGTH = 2.0f;
    // The height of a line whose material has no texture.
    static constexpr float UNTEXTURED_LINE_HEIGHT = 10.0f;

    explicit SplitMarker(Hud* hud);
    ~SplitMarker() override;

    // While visible and the player aims: lays the marker out for the
    // watched line start.
    void update(double time, double dt) override;
    // Lays the marker out for a point on the screen in pixels, on a
    // display of that size.
    void layout(const quarn::math::Vector& screenPoint, float width, float height);

    // The aim state's world point under the cursor; the marker reads it
    // every frame. Null: nothing to show.
    void watchLineStart(const quarn::math::Vector* lineStart) { m_lineStart = lineStart; }

    quarn::objects::Node* getArrow() const { return m_arrow.get(); }
    quarn::objects::Node* getArrowEnd() const { return m_arrowEnd.get(); }
    quarn::objects::Node* getCrosshair() const { return m_crosshair.get(); }
    quarn::objects::Node* getLine() const { return m_line.get(); }

private:
    void build();
    quarn::objects::Camera* camera() const;

    quarn::objects::NodeRefPtr m_arrow;
    quarn::objects::NodeRefPtr m_arrowEnd;
    quarn::objects::NodeRefPtr m_crosshair;
    quarn::objects::NodeRefPtr m_line;
    const quarn::math::Vector* m_lineStart = nullptr;
};

using SplitMarkerRefPtr = quarn::core::RefPtr<SplitMarker>;

} // namespace quarn::pebblewick::pellix
