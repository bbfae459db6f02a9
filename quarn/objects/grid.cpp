/*
 * Generates a flat, optionally transformed lattice of vertices and a triangle list over it,
 * ordered to suit the vertex cache. The setters compare before they store and raise the mesh-dirty
 * flag on a change; updateMesh then rewrites vertices and indices from the stored state. A vertex
 * format set by the caller is remembered and used again on each rebuild, and only the attributes
 * it contains are written. Rows are stored from the highest v coordinate down, and generateBands
 * relies on row-by-row numbering.
 */
#include "quarn/objects/grid.h"

#include <algorithm>
#include <cstring>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaycaps.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::objects {

using namespace quarn::objects::primitive;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

bool sameMatrix(const Matrix& a, const Matrix& b)
{
    // A bitwise comparison: 0 and -0 count as different, which at worst costs an extra rebuild,
    // while a matrix with a NaN still equals its exact copy.
    return std::memcmp(a.elements, b.elements, sizeof(a.elements)) == 0;
}

} // namespace

Grid::Grid() { m_textureTransforms.fill(Matrix::IDENTITY); }

Grid::Grid(float width, float height, std::uint32_t widthPoints, std::uint32_t heightPoints)
    : m_width(width), m_height(height)
{
    // The array has no default initialiser in the class, so each constructor that doesn't copy
    // another grid fills it.
    m_textureTransforms.fill(Matrix::IDENTITY);
    setResolution(widthPoints, heightPoints);
}

Grid::Grid(const Grid& other)
    : Visual(other), m_width(other.m_width), m_height(other.m_height), m_widthPoints(other.m_widthPoints),
      m_heightPoints(other.m_heightPoints), m_plane(other.m_plane), m_positionTransform(other.m_positionTransform),
      m_textureTransforms(other.m_textureTransforms), m_chosenFormat(other.m_chosenFormat),
      m_formatChosen(other.m_formatChosen)
{
}

void Grid::setSize(float width, float height)
{
    if (width == m_width && height == m_height)
        return;
    raiseFlag(FLAG_MESH_DIRTY);
    m_width = width;
    m_height = height;
}

void Grid::setResolution(std::uint32_t widthPoints, std::uint32_t heightPoints)
{
    // updateMesh divides by points - 1 in both directions, so a single point along a side would
    // divide by zero. Both checks run before anything is stored.
    requireAtLeast(widthPoints, 2, "Grid width points");
    requireAtLeast(heightPoints, 2, "Grid height points");
    if (widthPoints == m_widthPoints && heightPoints == m_heightPoints)
        return;
    raiseFlag(FLAG_MESH_DIRTY);
    m_widthPoints = widthPoints;
    m_heightPoints = heightPoints;
}

void Grid::setPlane(Plane plane) { setParameter(*this, m_plane, plane); }

void Grid::setPositionTransform(const Matrix& matrix)
{
    if (sameMatrix(matrix, m_positionTransform))
        return;
    m_positionTransform = matrix;
    raiseFlag(FLAG_MESH_DIRTY);
}

void Grid::setTextureCoordTransform(std::uint32_t index, const Matrix& matrix)
{
    // Checked before the array is touched, since operator[] does no range check of its own.
    if (index >= TEXTURE_TRANSFORM_COUNT)
        QUARN_THROW(quarn::core::Exception,
            "Grid texture-coordinate transform " + std::to_string(index) + " does not exist (0 to 7)");
    if (sameMatrix(matrix, m_textureTransforms[index]))
        return;
    m_textureTransforms[index] = matrix;
    raiseFlag(FLAG_MESH_DIRTY);
}

VertexFormat Grid::getVertexFormat() const
{
    return getVertexBuffer() ? getVertexBuffer()->getFormat() : VertexFormat();
}

void Grid::setVertexFormat(const VertexFormat& format)
{
    // Compared with the buffer's present format, so asking for the one already in use neither
    // records a choice nor causes a rebuild.
    if (format == getVertexFormat())
        return;
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    // A display without buffers (the null display) leaves the visual empty.
    if (!buffer)
        return;
    // The old vertices were laid out for the old format, so the buffer is emptied before the
    // switch and stays empty until updateMesh fills it.
    buffer->setCount(0);
    buffer->setFormat(format);
    m_chosenFormat = format;
    m_formatChosen = true;
    raiseFlag(FLAG_MESH_DIRTY);
}

// Here c0 and c1 are vertex columns, both included, so there are c1 - c0 quads per row. The
// arithmetic is unsigned, so c1 must not be less than c0.
void Grid::generateBands(std::vector<std::uint32_t>& out, std::uint32_t c0, std::uint32_t c1, std::uint32_t r0,
    std::uint32_t r1, std::uint32_t stride, std::uint32_t bandWidth)
{
    const std::uint32_t band = std::max<std::uint32_t>(bandWidth, 3);
    // Each pass hands band - 1 columns to a nested call, too few to be split again, then moves on
    // by band - 2 so that neighbours share a column. Columns 0 to 9 with band 8 become 0 to 6 and
    // 6 to 9.
    while (c1 - c0 + 1 >= band) {
        generateBands(out, c0, c0 + band - 2, r0, r1, stride, band);
        c0 += band - 2;
    }
    if (c1 <= c0)
        return;
    // Two equal indices make a triangle without area, which draws nothing but brings the first
    // row's vertices into the cache. Narrow remainders skip this: with band 8, three quads give 7
    // and no priming, six give 13 and are primed.
    if (band < 2 * (c1 - c0) + 1)
        for (std::uint32_t c = c0; c < c1; ++c) {
            out.push_back(c);
            out.push_back(c);
            out.push_back(c + 1);
        }
    for (std::uint32_t r = r0; r < r1; ++r)
        for (std::uint32_t c = c0; c < c1; ++c) {
            const std::uint32_t v = r * stride + c;
            const std::uint32_t below = (r + 1) * stride + c;
            // The quad is split along the diagonal from v + 1 to below. As the next row lies
            // lower, both triangles run counter-clockwise in the XY plane seen from +Z.
            out.insert(out.end(), {v, below, v + 1, v + 1, below, below + 1});
        }
}

void Grid::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    buffer->setCount(0);
    if (m_formatChosen)
        buffer->setFormat(m_chosenFormat);
    else
        buffer->setFormatFlags(FORMAT_FLAGS);
    buffer->setCount(getPointCount());
    const VertexFormat format = buffer->getFormat();

    int uAxis = 0, vAxis = 1;
    Vector axis(0.0f, 0.0f, 1.0f, 0.0f);
    switch (m_plane) {
    case PLANE_XY:
        break;
    case PLANE_XZ:
        vAxis = 2;
        axis = Vector(0.0f, 1.0f, 0.0f, 0.0f);
        break;
    case PLANE_YZ:
        uAxis = 1;
        vAxis = 2;
        axis = Vector(1.0f, 0.0f, 0.0f, 0.0f);
        break;
    default:
        return;
    }
    const float stepU = m_width / float(m_widthPoints - 1);
    const float stepV = m_height / float(m_heightPoints - 1);
    // The grid is flat, so one normal serves every vertex; only the 3x3 part is applied, because a
    // translation must not affect a direction.
    const Vector normal = m_positionTransform.multiply333(axis);
    // Limited both by the sets the format has and by the transforms available.
    const std::uint32_t sets = std::min<std::uint32_t>(format.getTextureCoordinateCount(), TEXTURE_TRANSFORM_COUNT);
    {
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
        std::uint8_t* data = lock.as<std::uint8_t>();
        std::uint8_t* vertex = data;
        // A signed 64-bit counter, since an unsigned one would never fall below zero to end the
        // loop.
        for (std::int64_t y = std::int64_t(m_heightPoints) - 1; y >= 0; --y) {
            for (std::uint32_t x = 0; x < m_widthPoints; ++x, vertex += format.getStride()) {
                float point[3] = {0.0f, 0.0f, 0.0f};
                // Centres the grid on the origin before the position transform: width 4 with 3
                // points gives -2, 0 and 2.
                point[uAxis] = stepU * float(x) - m_width * 0.5f;
                point[vAxis] = stepV * float(y) - m_height * 0.5f;
                const Vector p = m_positionTransform.multiply44(Vector(point[0], point[1], point[2], 1.0f));
                if (format.hasFlag(VertexFormat::VF_POSITION)) {
                    auto* out = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_POSITION));
                    out[0] = p.x;
                    out[1] = p.y;
                    out[2] = p.z;
                }
                if (format.hasFlag(VertexFormat::VF_NORMAL)) {
                    auto* out = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_NORMAL));
                    out[0] = normal.x;
                    out[1] = normal.y;
                    out[2] = normal.z;
                }
                const float s = float(x) / float(m_widthPoints - 1);
                const float t = float(y) / float(m_heightPoints - 1);
                for (std::uint32_t set = 0; set < sets; ++set) {
                    const Vector st = m_textureTransforms[set].multiply44(Vector(s, t, 0.0f, 1.0f));
                    auto* out = reinterpret_cast<float*>(
                        vertex + format.getOffset(int(VertexFormat::SLOT_TEXTURE_COORD0 + set)));
                    out[0] = st.x;
                    out[1] = st.y;
                }
            }
        }
    }
    // A negative capability value is treated as no cache.
    const std::uint32_t cache = std::uint32_t(std::max(0, quarn::graphics::Display::instance().getCapabilities().vertexCacheBytes));
    const std::uint32_t stride = std::max<std::uint32_t>(format.getStride(), 1);
    // The number of vertices the cache holds, at most 8: 256 bytes at a stride of 32 give 8. With
    // no cache this is 0, which generateBands raises to 3.
    const std::uint32_t band = std::min<std::uint32_t>(cache / stride, 8);
    std::vector<std::uint32_t> indices;
    generateBands(indices, 0, m_widthPoints - 1, 0, m_heightPoints - 1, m_widthPoints, band);
    quarn::graphics::IndexBuffer* target = getOrCreateIndexBuffer(USAGE);
    fillIndices(target, indices, getPointCount(), quarn::graphics::PrimitiveTypeContainer::TRIANGLE_LIST);
}

} // namespace quarn::objects
