#pragma once
// A unit sphere without buffers, for benchmarks that measure the scene graph
// rather than meshes.
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarnbench {

class BallVisual : public quarn::objects::Visual
{
public:
    void updateMesh() override {}
    float boundingSphereRadius() override { return 1.0f; }
    quarn::math::Vector boundingSphereCenter() override { return quarn::math::Vector(); }
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override
    {
        minimum = quarn::math::Vector(-1, -1, -1);
        maximum = quarn::math::Vector(1, 1, 1);
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new BallVisual; }
};

} // namespace quarnbench
