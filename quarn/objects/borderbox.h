#pragma once

#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

// Corner brackets around a box, the usual selection marker: three strokes
// from each corner inwards, drawn around the node's origin (the centre is
// subtracted) slightly outside the given box.
class BorderBox : public Visual
{
public:
    BorderBox() = default;
    BorderBox(const quarn::math::Vector& center, const quarn::math::Vector& minimum, const quarn::math::Vector& maximum);
    BorderBox(const BorderBox& other) = default;

    void updateMesh() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new BorderBox(*this); }

    void setDimensions(const quarn::math::Vector& center, const quarn::math::Vector& minimum,
                       const quarn::math::Vector& maximum);
    const quarn::math::Vector& getCenter() const { return m_center; }
    const quarn::math::Vector& getMinimum() const { return m_minimum; }
    const quarn::math::Vector& getMaximum() const { return m_maximum; }

private:
    quarn::math::Vector m_center{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_minimum{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_maximum{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace quarn::objects
