#pragma once

#include "quarn/objects/grid.h"

namespace quarn::objects {

// A grid of lines with a chosen spacing, laid in the plane of the grid
// primitive, centred on its origin and moved by its position transform: one
// line per point along each side.
class ViewGrid : public Grid
{
public:
    ViewGrid() = default;
    ViewGrid(const ViewGrid& other) = default;

    void updateMesh() override;
    bool classFlag() const override { return true; }
    Visual* clone() const override { return new ViewGrid(*this); }

    float getStepSize() const { return m_stepSize; }
    void setStepSize(float stepSize);

private:
    float m_stepSize = 1.0f;
};

} // namespace quarn::objects
