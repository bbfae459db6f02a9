#pragma once

#include <vector>

#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarn::visuals {

// One four-corner patch with free corners and texture coordinates, drawn as
// a strip. Corners are top-left, top-right, bottom-left, bottom-right; a
// corner's (u, v) is the (y, z) of its texture-coordinate vector.
class Quad : public quarn::objects::Visual
{
public:
    using VectorList = std::vector<quarn::math::Vector>;

    Quad();
    Quad(const quarn::math::Vector& topLeft, const quarn::math::Vector& topRight,
         const quarn::math::Vector& bottomLeft, const quarn::math::Vector& bottomRight);
    Quad(const Quad& other) = default;

    void updateMesh() override;
    bool classFlag() const override { return true; }
    Visual* clone() const override { return new Quad(*this); }

    const VectorList& getVertices() const { return m_vertices; }
    // Fewer than four entries are refused.
    void setVertices(const VectorList& vertices);
    const VectorList& getTextureCoordinates() const { return m_textureCoordinates; }
    // Fewer than four entries are refused.
    void setTextureCoordinates(const VectorList& coordinates);

private:
    VectorList m_vertices;
    VectorList m_textureCoordinates;
};

} // namespace quarn::visuals
