#pragma once

#include <cstddef>
#include <vector>

#include "quarn/graphics/color.h"
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarn::bullet {

// The lines of the physics debug drawing as one visual: coloured vertices
// collected two per line while the world draws itself, shown as a line list
// once committed. Unlit and over everything.
class BulletDebugLines : public quarn::objects::Visual
{
public:
    struct LineVertex
    {
        quarn::math::Vector position;
        quarn::graphics::Color color;
    };

    BulletDebugLines();

    void addVertex(const quarn::math::Vector& position, const quarn::graphics::Color& color);
    // Shows the vertices collected since the last commit and starts anew.
    void commit();

    const std::vector<LineVertex>& collecting() const { return m_collecting; }
    const std::vector<LineVertex>& shown() const { return m_shown; }

    void updateMesh() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new BulletDebugLines(*this); }

private:
    std::vector<LineVertex> m_collecting;
    std::vector<LineVertex> m_shown;
};

} // namespace quarn::bullet
