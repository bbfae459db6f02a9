#pragma once

#include "quarn/objects/visual.h"

namespace quarn::fx {

// A fixed teapot model, a test object for materials and lighting: positions
// and normals computed from its triangles.
class Teapot : public quarn::objects::Visual
{
public:
    Teapot() = default;
    Teapot(const Teapot& other) = default;

    void updateMesh() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new Teapot(*this); }
};

} // namespace quarn::fx
