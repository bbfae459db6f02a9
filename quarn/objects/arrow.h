#pragma once

#include "quarn/objects/visual.h"

namespace quarn::objects {

// A line arrow along x from the origin, its head in the XZ plane.
class Arrow : public Visual
{
public:
    Arrow() = default;
    Arrow(const Arrow& other) = default;

    void updateMesh() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new Arrow(*this); }

    float getLength() const { return m_length; }
    void setLength(float length);

private:
    float m_length = 1.0f;
};

} // namespace quarn::objects
