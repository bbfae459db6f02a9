/*
 * Builds a four-vertex triangle strip from two lists, one of corners and one of texture
 * coordinates. The setters check a new list, store it and raise the dirty flag; updateMesh later
 * writes both lists into the vertex buffer. It reads entries 0 to 3 without checking, so both
 * lists must keep at least four.
 */
#include "quarn/visuals/quad.h"

#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::visuals {

using quarn::math::Vector;

namespace {

// Read as (y, z), these give the corners (0,1), (1,1), (0,0) and (1,0), so v is 1 along the top
// edge.
const Quad::VectorList DEFAULT_TEXTURE_COORDINATES = {
    Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(0.0f, 1.0f, 1.0f, 1.0f),
    Vector(0.0f, 0.0f, 0.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f)};

// The mesh reads four entries of each list.
void requireFourCorners(const Quad::VectorList& list, const char* what)
{
    if (list.size() < 4)
        QUARN_THROW(quarn::core::Exception,
                    std::string("Quad ") + what + " need four entries, not " + std::to_string(list.size()));
}

} // namespace

Quad::Quad()
    : m_vertices{Vector(-1.0f, 1.0f, 0.0f, 1.0f), Vector(1.0f, 1.0f, 0.0f, 1.0f), Vector(-1.0f, -1.0f, 0.0f, 1.0f),
                 Vector(1.0f, -1.0f, 0.0f, 1.0f)},
      m_textureCoordinates(DEFAULT_TEXTURE_COORDINATES)
{
}

Quad::Quad(const Vector& topLeft, const Vector& topRight, const Vector& bottomLeft, const Vector& bottomRight)
    : m_vertices{topLeft, topRight, bottomLeft, bottomRight}, m_textureCoordinates(DEFAULT_TEXTURE_COORDINATES)
{
}

void Quad::setVertices(const VectorList& vertices)
{
    // Checked before the assignment, so a refused list leaves the old corners and the flag as they
    // were. Entries past the fourth are kept but not drawn.
    requireFourCorners(vertices, "vertices");
    m_vertices = vertices;
    raiseFlag(FLAG_MESH_DIRTY);
}

void Quad::setTextureCoordinates(const VectorList& coordinates)
{
    requireFourCorners(coordinates, "texture coordinates");
    m_textureCoordinates = coordinates;
    raiseFlag(FLAG_MESH_DIRTY);
}

void Quad::updateMesh()
{
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(quarn::objects::primitive::USAGE);
    if (!buffer)
        return;
    buffer->setFormatFlags(quarn::objects::primitive::FORMAT_FLAGS);
    buffer->setCount(4);
    buffer->setPrimitiveType(quarn::graphics::VertexBuffer::TRIANGLE_STRIP);
    // The first three corners give one normal for all four vertices; moving the fourth out of
    // their plane does not change it.
    const Vector& c0 = m_vertices[0];
    const Vector n = (m_vertices[1] - c0).cross(m_vertices[2] - c0);
    {
        quarn::objects::primitive::VertexWriter writer(*buffer);
        for (int i = 0; i < 4; ++i) {
            const Vector& p = m_vertices[i];
            const Vector& t = m_textureCoordinates[i];
            writer.write(p.x, p.y, p.z, n.x, n.y, n.z, t.y, t.z);
        }
    }
    getOrCreateSubMesh();
}

} // namespace quarn::visuals
