#pragma once

#include <cstdint>

#include "quarn/graphics/vertexfilter.h"
#include "quarn/math/matrix.h"

namespace quarn::graphics::filters {

// Writes planar-projected texture coordinates: each vertex is projected
// along the axis its (transformed) normal points most along.
class WorldUVVertexFilter : public VertexFilter
{
public:
    WorldUVVertexFilter() = default;
    explicit WorldUVVertexFilter(std::int32_t textureUnit) : m_textureUnit(textureUnit) {}

    void setMatrix(const quarn::math::Matrix& matrix) { m_matrix = matrix; }
    std::int32_t getTextureUnit() const { return m_textureUnit; }
    void setTextureUnit(std::int32_t unit) { m_textureUnit = unit; }

    void transform(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count) override;

private:
    std::int32_t m_textureUnit = 0;
    quarn::math::Matrix m_matrix;
};

using WorldUVVertexFilterRefPtr = quarn::core::RefPtr<WorldUVVertexFilter>;

} // namespace quarn::graphics::filters
