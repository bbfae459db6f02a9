#pragma once

#include <array>
#include <cstdint>

#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

// A flat grid of points in one of the axis planes, drawn as a triangle list
// cut into vertical bands that fit the display's vertex cache.
class Grid : public Visual
{
public:
    enum Plane : std::int32_t { PLANE_XY = 0, PLANE_XZ = 1, PLANE_YZ = 2 };
    static constexpr std::uint32_t TEXTURE_TRANSFORM_COUNT = 8;

    Grid();
    Grid(float width, float height, std::uint32_t widthPoints, std::uint32_t heightPoints);
    Grid(const Grid& other);

    void updateMesh() override;
    bool classFlag() const override { return true; }
    Visual* clone() const override { return new Grid(*this); }

    virtual void setSize(float width, float height);
    // Fewer than two points along either side are refused.
    virtual void setResolution(std::uint32_t widthPoints, std::uint32_t heightPoints);
    virtual void setPlane(Plane plane);

    void setPositionTransform(const quarn::math::Matrix& matrix);
    const quarn::math::Matrix& getPositionTransform() const { return m_positionTransform; }
    // Indices above 7 are refused.
    void setTextureCoordTransform(std::uint32_t index, const quarn::math::Matrix& matrix);
    // A chosen format is kept by the rebuilds; without one the grid writes
    // position, normal and one texture-coordinate set.
    quarn::graphics::VertexFormat getVertexFormat() const;
    void setVertexFormat(const quarn::graphics::VertexFormat& format);

    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    std::uint32_t getWidthPoints() const { return m_widthPoints; }
    std::uint32_t getHeightPoints() const { return m_heightPoints; }
    std::uint32_t getPointCount() const { return m_widthPoints * m_heightPoints; }
    Plane getPlane() const { return m_plane; }

    // The band generator: triangles of the quads between columns c0..c1 and
    // rows r0..r1 (vertex (r, c) = r * stride + c), in vertical bands of at
    // most bandWidth columns, each primed with degenerate triangles. A band
    // width below 3 is raised to 3, the least that advances.
    static void generateBands(std::vector<std::uint32_t>& out, std::uint32_t c0, std::uint32_t c1,
        std::uint32_t r0, std::uint32_t r1, std::uint32_t stride, std::uint32_t bandWidth);

private:
    float m_width = 1.0f;
    float m_height = 1.0f;
    std::uint32_t m_widthPoints = 2;
    std::uint32_t m_heightPoints = 2;
    Plane m_plane = PLANE_XY;
    quarn::math::Matrix m_positionTransform = quarn::math::Matrix::IDENTITY;
    std::array<quarn::math::Matrix, TEXTURE_TRANSFORM_COUNT> m_textureTransforms;
    quarn::graphics::VertexFormat m_chosenFormat;
    bool m_formatChosen = false;
};

} // namespace quarn::objects
