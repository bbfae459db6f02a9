#pragma once

#include "quarn/graphics/vertexfilter.h"
#include "quarn/math/matrix.h"

namespace quarn::graphics::filters {

// Moves positions and turns normals by a matrix, and maps texture
// coordinates by a texture matrix. Normals are turned by the matrix itself,
// not its inverse transpose, and renormalised.
class XFormVertexFilter : public VertexFilter
{
public:
    XFormVertexFilter() = default;
    explicit XFormVertexFilter(const quarn::math::Matrix& matrix) : m_matrix(matrix) {}

    void setMatrix(const quarn::math::Matrix& matrix) { m_matrix = matrix; }
    const quarn::math::Matrix& getMatrix() const { return m_matrix; }
    // (u, v, 1) times the upper 3 x 3 part: the third column translates.
    void setTextureMatrix(const quarn::math::Matrix& matrix) { m_textureMatrix = matrix; }
    const quarn::math::Matrix& getTextureMatrix() const { return m_textureMatrix; }

    void transform(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count) override;

private:
    quarn::math::Matrix m_matrix;
    quarn::math::Matrix m_textureMatrix;
};

using XFormVertexFilterRefPtr = quarn::core::RefPtr<XFormVertexFilter>;

} // namespace quarn::graphics::filters
