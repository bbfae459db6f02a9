/*
 * Derives a tangent frame per vertex from triangle edges and texture coordinates, and writes the
 * results into vertices as they pass through a filter. The filter observes its node's "visual"
 * property and computes the frames when that property changes. Preparing stores the format that
 * transforming later uses to find offsets, so it has to come first. The transform then pairs
 * vertex k with frame k, which requires the filtered vertices to be in the same order as those of
 * the visual.
 */
#include "quarn/modules/fx/tangentspacevertexfilter.h"

#include <cmath>
#include <cstring>

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/indexiterator.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/tangentframe.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::fx {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

Vector readVector(const std::uint8_t* vertex, const quarn::visuals::VertexAccess& access)
{
    float v[3];
    access.read(vertex, v);
    return Vector(v[0], v[1], v[2], 0.0f);
}

// Stores the vectors column by column: t goes to elements 0 to 2, b to 4 to 6 and n to 8 to 10.
// The last row and column are those of the identity, so the matrix carries no translation.
Matrix frameMatrix(const Vector& t, const Vector& b, const Vector& n)
{
    Matrix m;
    const Vector columns[3] = {t, b, n};
    for (int c = 0; c < 3; ++c) {
        m.elements[4 * c] = columns[c].x;
        m.elements[4 * c + 1] = columns[c].y;
        m.elements[4 * c + 2] = columns[c].z;
        m.elements[4 * c + 3] = 0.0f;
    }
    m.elements[12] = m.elements[13] = m.elements[14] = 0.0f;
    m.elements[15] = 1.0f;
    return m;
}

// Up to three floats of the vector into a float attribute.
void writeAttribute(std::uint8_t* vertex, const VertexAttribute* attribute, const float* values)
{
    // A missing attribute or one of another type is skipped silently, so callers can pass the
    // result of a failed lookup.
    if (!attribute || attribute->getType() != VertexAttribute::TYPE_FLOAT)
        return;
    // A two-component attribute receives two floats, and a four-component one keeps its fourth
    // value.
    std::memcpy(vertex + attribute->getOffset(), values, std::min<std::uint32_t>(attribute->getSize(), 3) * sizeof(float));
}

// The pointer refers into the format, so it holds only while that format is alive and unchanged.
const VertexAttribute* attributeNamed(const VertexFormat& format, const std::string& name)
{
    return name.empty() ? nullptr : format.findAttribute(quarn::core::Identifier(name));
}

} // namespace

void calculateTangentSpaceMatrices(quarn::objects::Visual& visual, std::vector<Matrix>& matrices)
{
    quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    // Without a vertex buffer the caller's vector stays as it was.
    if (!vertices)
        return;
    const VertexFormat& format = vertices->getFormat();
    if (format.getTextureCoordinateCount() == 0)
        throw quarn::core::Exception("Can't calculate tangent space matrices for a mesh without texture coordinates!",
                                     QUARN_FILE, __LINE__, "quarn::fx::calculateTangentSpaceMatrices");
    const std::uint32_t count = vertices->getVertexCount();
    matrices.resize(count, Matrix::IDENTITY);
    std::vector<bool> done(count, false);
    std::uint32_t doneCount = 0;
    const std::uint32_t stride = format.getStride();
    const quarn::visuals::VertexAccess positions(format, VertexAttribute::POSITION.getIdentifier());
    // Only the first texture coordinate set determines the tangent directions.
    const quarn::visuals::VertexAccess textureCoordinates(format, VertexFormat::textureCoordinateAttribute(0));
    const quarn::visuals::VertexAccess normals(format, VertexAttribute::NORMAL.getIdentifier());
    const bool hasNormals = normals.present();
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    // Widening the index first keeps the byte offset from wrapping at 32 bits in large buffers.
    auto vertex = [&](std::uint32_t index) { return lock.data() + std::size_t(index) * stride; };
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual.getSubMeshes()) {
        IndexBuffer* indices = subMesh->getIndexBuffer();
        // Lines, points and empty sub-meshes have no triangles, so they contribute no frames.
        if (!indices || indices->getIndexCount() == 0 || !IndexBuffer::isTriangleType(indices->getPrimitiveType()))
            continue;
        quarn::graphics::PrimitiveIterator it(*indices);
        std::uint32_t triangle[3];
        for (;;) {
            // The end test comes after the fetch, so the three indices are used only once it has
            // passed.
            it.next(triangle);
            if (it.atEnd())
                break;
            it.advance();
            // Each corner takes a turn as the origin of the edges, and rotating the indices keeps
            // the winding. Triangle 5, 6, 7 is seen as 5-6-7, 6-7-5 and 7-5-6.
            for (int r = 0; r < 3; ++r) {
                const std::uint32_t corner = triangle[r];
                const std::uint32_t second = triangle[(r + 1) % 3];
                const std::uint32_t third = triangle[(r + 2) % 3];
                if (corner >= count) // reported by the name users know the check by
                    quarn::core::Assert("index < vb->count()").setLevel(300).setLocation(QUARN_FILE, __LINE__).printValue(
                        corner, "corner");
                QUARN_ASSERT(second < count && third < count)(second)(third)(count);
                // The first frame found wins, with no averaging over neighbouring triangles. The
                // index checks come before this test, so they also cover corners that are already
                // done.
                if (done[corner])
                    continue;
                const Vector p0 = readVector(vertex(corner), positions);
                const Vector p1 = readVector(vertex(second), positions);
                const Vector p2 = readVector(vertex(third), positions);
                const Vector uv0 = readVector(vertex(corner), textureCoordinates);
                const Vector uv1 = readVector(vertex(second), textureCoordinates);
                const Vector uv2 = readVector(vertex(third), textureCoordinates);
                // Both edges start at the corner, with w at 0 because they are directions.
                const Vector e1(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z, 0.0f);
                const Vector e2(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z, 0.0f);
                Vector t, b, n;
                bool found;
                // A stored normal is handed to the calculation; without one the normal comes out
                // of the triangle itself.
                if (hasNormals) {
                    n = readVector(vertex(corner), normals);
                    found = quarn::math::calculateTangentFrameWithNormal(e1, e2, uv0.x, uv0.y, uv1.x, uv1.y, uv2.x,
                                                                         uv2.y, n, t, b);
                } else {
                    found = quarn::math::calculateTangentFrame(e1, e2, uv0.x, uv0.y, uv1.x, uv1.y, uv2.x, uv2.y, t,
                                                               b, n);
                }
                // The corner stays open, so a later triangle that shares the vertex can still
                // supply its frame.
                if (!found)
                    continue;
                matrices[corner] = frameMatrix(t, b, n);
                done[corner] = true;
                ++doneCount;
            }
        }
    }
    // Vertices that no triangle uses count here too: 270 vertices with 268 frames report 2.
    if (doneCount < count)
        QUARN_LOG(LOG_WARNING) << "Didn't calculate tangent space matrices for " << count - doneCount << " vertices!"
                               << std::endl;
}

// The node was given this object as an observer, so it has to be unregistered before the object
// goes away.
TangentSpaceVertexFilter::~TangentSpaceVertexFilter() { setNode(nullptr); }

bool TangentSpaceVertexFilter::prepare(const VertexFormat& format)
{
    // A refused format is not stored, so the previously accepted one stays in effect.
    if (!format.isValid() || format.getTextureCoordinateCount() == 0)
        return false;
    m_format = format;
    return true;
}

// Source and target share one layout, the one accepted by prepare.
void TangentSpaceVertexFilter::transform(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count)
{
    Vector light;
    const bool withLight = !m_lightVectorAttribute.empty();
    // Naming a light attribute makes both the light and the node mandatory. The light's position
    // is read anew on each call, so a moved light needs no new frames.
    if (withLight) {
        QUARN_ASSERT(m_light);
        QUARN_ASSERT(m_node);
        const float* position = m_light->matrixAbsolute().translation();
        // With w at 1 the inverse node matrix applies its translation as well, which puts the
        // light in the same space as the vertex positions.
        light = toNodeSpace(Vector(position[0], position[1], position[2], 1.0f));
    }
    const VertexAttribute* lightAttribute = attributeNamed(m_format, m_lightVectorAttribute);
    const VertexAttribute* tangent = attributeNamed(m_format, m_tangentAttribute);
    const VertexAttribute* bitangent = attributeNamed(m_format, m_bitangentAttribute);
    const std::uint32_t stride = m_format.getStride();
    const quarn::visuals::VertexAccess positions(m_format, VertexAttribute::POSITION.getIdentifier());
    // The second bound keeps the frame index in range when more vertices arrive than there are
    // frames.
    for (std::uint32_t k = 0; k < count && k < m_matrices.size(); ++k) {
        const std::uint8_t* in = source + std::size_t(k) * stride;
        std::uint8_t* out = target + std::size_t(k) * stride;
        // When filtering in place the vertex is already where it belongs, and memcpy must not be
        // given overlapping ranges.
        if (in != out)
            std::memcpy(out, in, stride);
        const float* m = m_matrices[k].elements;
        if (lightAttribute) {
            const Vector p = readVector(in, positions);
            Vector l(light.x - p.x, light.y - p.y, light.z - p.z, 0.0f);
            const float length = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
            // A light exactly at the vertex leaves the zero vector instead of dividing by zero. An
            // offset of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
            if (length > 0.0f)
                l = Vector(l.x / length, l.y / length, l.z / length, 0.0f);
            const float v[3] = {m[0] * l.x + m[4] * l.y + m[8] * l.z, m[1] * l.x + m[5] * l.y + m[9] * l.z,
                                m[2] * l.x + m[6] * l.y + m[10] * l.z};
            writeAttribute(out, lightAttribute, v);
        }
        writeAttribute(out, tangent, m);
        writeAttribute(out, bitangent, m + 4);
    }
}

void TangentSpaceVertexFilter::propertyChanged(const std::string& name, const quarn::core::Any&,
                                               const quarn::core::Any& newValue)
{
    if (name != "visual")
        return;
    // A value of another type or a null visual leaves the current frames in place. An exception
    // for missing texture coordinates passes through to whoever changed the property.
    if (quarn::objects::Visual* const* visual = newValue.get<quarn::objects::Visual*>(); visual && *visual)
        calculateTangentSpaceMatrices(**visual, m_matrices);
}

void TangentSpaceVertexFilter::setNode(quarn::objects::Node* node)
{
    // Setting the same node again must not register the observer a second time.
    if (node == m_node.get())
        return;
    // Unregistering comes before the assignment, which may release the last reference to the old
    // node.
    if (m_node)
        m_node->removeObserver("visual", this);
    m_node = node;
    if (m_node)
        m_node->addObserver("visual", this);
}

quarn::objects::Node* TangentSpaceVertexFilter::getNode() const { return m_node.get(); }

void TangentSpaceVertexFilter::setLight(quarn::objects::Node* light) { m_light = light; }

Vector TangentSpaceVertexFilter::toNodeSpace(const Vector& world) const
{
    // Without a node the world position is returned unchanged.
    return m_node ? m_node->matrixAbsolute().inverse().multiply44(world) : world;
}

} // namespace quarn::fx
