/*
 * Builds a box centred on the origin from six vertex grids, and intersects rays with it
 * analytically, without reading the mesh. The setters store sizes and segment counts, and
 * updateMesh turns them into vertices and then triangle strips. Both passes number the vertices
 * face by face and row by row, so a change to that order in one must be made in the other. The
 * face order of the mesh is separate from the one intersect uses for its normals.
 */
#include "quarn/objects/box.h"

#include <limits>

#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/objects/node.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::objects {

using namespace quarn::objects::primitive;
using quarn::graphics::PrimitiveTypeContainer;

Box::Box() = default;

Box::Box(float size) : Box(size, size, size) {}

Box::Box(float size, std::uint32_t segments) : Box(size, size, size, segments, segments, segments) {}

Box::Box(float width, float height, float depth) : Box(width, height, depth, 1, 1, 1) {}

Box::Box(float width, float height, float depth, std::uint32_t wSegm, std::uint32_t hSegm, std::uint32_t dSegm)
    : m_width(width), m_height(height), m_depth(depth)
{
    setSegments(wSegm, hSegm, dSegm);
}

// The sub mesh pointers in m_faceSubMeshes aren't copied here; updateMesh sets them when it builds
// the strips.
Box::Box(const Box& other)
    : Visual(other), m_width(other.m_width), m_height(other.m_height), m_depth(other.m_depth),
      m_wSegm(other.m_wSegm), m_hSegm(other.m_hSegm), m_dSegm(other.m_dSegm), m_separateFaces(other.m_separateFaces)
{
}

void Box::setWidth(float value) { setParameter(*this, m_width, value); }
void Box::setHeight(float value) { setParameter(*this, m_height, value); }
void Box::setDepth(float value) { setParameter(*this, m_depth, value); }
void Box::setSeparateFaces(bool value) { setParameter(*this, m_separateFaces, value); }

void Box::setSegments(std::uint32_t wSegm, std::uint32_t hSegm, std::uint32_t dSegm)
{
    // The checks come before the first store. A count of 0 would make updateMesh divide 0 by 0
    // when it works out fc or fr.
    requireAtLeast(wSegm, 1, "Box width segments");
    requireAtLeast(hSegm, 1, "Box height segments");
    requireAtLeast(dSegm, 1, "Box depth segments");
    setParameter(*this, m_wSegm, wSegm);
    setParameter(*this, m_hSegm, hSegm);
    setParameter(*this, m_dSegm, dSegm);
}

void Box::updateMesh()
{
    const std::uint32_t w = m_wSegm, h = m_hSegm, d = m_dSegm;
    const float hw = m_width * 0.5f, hh = m_height * 0.5f, hd = m_depth * 0.5f;
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    // A display without buffers (the null display) leaves the visual empty.
    if (!buffer)
        return;
    buffer->setFormatFlags(FORMAT_FLAGS);
    // Faces share no vertices, as each needs its own normals along the edges. Front and back take
    // (w+1)(h+1) each, the sides (d+1)(h+1), top and bottom (w+1)(d+1). With one segment each way
    // this is 2 * (4 + 2 * 4) = 24, four for each face.
    const std::uint32_t vertexCount = 2 * ((w + 1) * (h + 1) + (d + 1) * (w + h + 2));
    buffer->setCount(vertexCount);

    // (columns, rows) of each face.
    const std::uint32_t columns[FACE_COUNT] = {w, w, d, d, w, w};
    // The entries of both tables follow the order of the FACE_ values; the vertex loop and the
    // index code rely on the same sizes.
    const std::uint32_t rows[FACE_COUNT] = {h, h, h, h, d, d};
    {
        VertexWriter out(*buffer);
        for (int face = 0; face < FACE_COUNT; ++face) {
            const float nr = float(rows[face]);
            const float nc = float(columns[face]);
            for (float r = 0.0f; r <= nr; r += 1.0f) {
                for (float c = 0.0f; c <= nc; c += 1.0f) {
                    const float fc = c / nc;
                    const float fr = r / nr;
                    // Seen from outside, the columns of every face run left to right and the rows
                    // downwards. That is why the back counts x down from hw, and why one index
                    // pattern gives all faces the same winding.
                    switch (face) {
                    case FACE_FRONT:
                        out.write(fc * m_width - hw, hh - fr * m_height, hd, 0, 0, 1, fc, 1 - fr);
                        break;
                    case FACE_BACK:
                        out.write(hw - fc * m_width, hh - fr * m_height, -hd, 0, 0, -1, fc, 1 - fr);
                        break;
                    case FACE_LEFT:
                        out.write(-hw, hh - fr * m_height, fc * m_depth - hd, -1, 0, 0, fc, 1 - fr);
                        break;
                    case FACE_RIGHT:
                        out.write(hw, hh - fr * m_height, hd - fc * m_depth, 1, 0, 0, fc, 1 - fr);
                        break;
                    case FACE_TOP:
                        out.write(fc * m_width - hw, hh, fr * m_depth - hd, 0, 1, 0, 1 - fc, fr);
                        break;
                    default:
                        out.write(fc * m_width - hw, -hh, hd - fr * m_depth, 0, -1, 0, 1 - fc, fr);
                        break;
                    }
                }
            }
        }
    }

    // Drops the strips of an earlier build, so that a rebuild doesn't add to them.
    clearSubMeshes();
    std::uint32_t bases[FACE_COUNT];
    std::uint32_t base = 0;
    for (int face = 0; face < FACE_COUNT; ++face) {
        // Running totals of the grid sizes; with one segment each way the bases are 0, 4, 8, 12,
        // 16 and 20.
        bases[face] = base;
        base += (rows[face] + 1) * (columns[face] + 1);
    }
    auto vertex = [&](int face, std::uint32_t r, std::uint32_t c) {
        return bases[face] + r * (columns[face] + 1) + c;
    };
    if (!m_separateFaces) {
        std::vector<std::uint32_t> indices;
        for (int face = 0; face < FACE_COUNT; ++face) {
            // Joins the faces in one strip by repeating the last index of one face and the first
            // of the next, which gives triangles without area. With one segment the strip starts 0
            // 2 1 3, 3 4, 4 6 5 7. The join adds two indices, an even number, so the winding of
            // the next face isn't flipped.
            if (face > 0)
                indices.push_back(bases[face]);
            for (std::uint32_t r = 0; r < rows[face]; ++r)
                for (std::uint32_t c = 0; c <= columns[face]; ++c) {
                    indices.push_back(vertex(face, r, c));
                    indices.push_back(vertex(face, r + 1, c));
                }
            if (face + 1 < FACE_COUNT)
                indices.push_back(indices.back());
        }
        SubMesh* strip = createSubMesh(nullptr, USAGE);
        fillIndices(strip->getIndexBuffer(), indices, vertexCount, PrimitiveTypeContainer::TRIANGLE_STRIP);
        // With a single strip, the entries for all faces point at the same sub mesh.
        m_faceSubMeshes.fill(strip);
    } else {
        for (int face = 0; face < FACE_COUNT; ++face) {
            for (std::uint32_t r = 0; r < rows[face]; ++r) {
                std::vector<std::uint32_t> indices;
                for (std::uint32_t c = 0; c <= columns[face]; ++c) {
                    indices.push_back(vertex(face, r, c));
                    indices.push_back(vertex(face, r + 1, c));
                }
                SubMesh* row = createSubMesh(nullptr, USAGE);
                fillIndices(row->getIndexBuffer(), indices, vertexCount, PrimitiveTypeContainer::TRIANGLE_STRIP);
                // Each row is a sub mesh of its own; the face's entry points at its first row, and
                // the others follow in creation order.
                if (r == 0)
                    m_faceSubMeshes[face] = row;
            }
        }
        getSubMeshes().front()->setMaterial(new quarn::graphics::Shader);
    }
}

// The returned list is a member that the next call clears, so results must be used or copied
// before then. Without a node it is empty.
const quarn::scene::IntersectionList& Box::intersect(const quarn::math::Ray& ray, Node* node)
{
    clearIntersections();
    if (!node)
        return m_intersections;
    const quarn::math::Matrix& world = node->matrixAbsolute();
    const quarn::math::Ray local = ray.transformToLocal(world);
    const float o[3] = {local.origin.x, local.origin.y, local.origin.z};
    const float dir[3] = {local.direction.x, local.direction.y, local.direction.z};
    const float lo[3] = {-m_width * 0.5f, -m_height * 0.5f, -m_depth * 0.5f};
    const float hi[3] = {m_width * 0.5f, m_height * 0.5f, m_depth * 0.5f};
    float tNear = -std::numeric_limits<float>::max();
    float tFar = std::numeric_limits<float>::max();
    int nearFace = 0;
    int farFace = 1;
    // Cuts the ray against the pair of planes of each axis and keeps the latest entry and the
    // earliest exit. Faces are numbered 2 * axis for the low side and one more for the high side,
    // matching the normals table.
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to the planes would divide by zero. It misses if it starts outside them;
        // otherwise this axis sets no limit.
        if (dir[axis] == 0.0f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return m_intersections;
            continue;
        }
        const float t1 = (lo[axis] - o[axis]) / dir[axis];
        const float t2 = (hi[axis] - o[axis]) / dir[axis];
        float nearT = t1, farT = t2;
        int nearF = 2 * axis, farF = 2 * axis + 1;
        // A ray running down the axis meets the high plane first. For a box of size 2, origin z =
        // 5 and direction z = -1, t1 is 6 and t2 is 4, so it enters at 4 through face 5.
        if (t1 > t2) {
            nearT = t2;
            farT = t1;
            nearF = 2 * axis + 1;
            farF = 2 * axis;
        }
        if (nearT > tNear) {
            tNear = nearT;
            nearFace = nearF;
        }
        if (farT < tFar) {
            tFar = farT;
            farFace = farF;
        }
        // The ray leaves one pair of planes before it enters another, or the box lies behind the
        // origin.
        if (tFar < tNear || tFar < 0.0f)
            return m_intersections;
    }
    static const float normals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    quarn::scene::Intersection hit;
    // A ray starting inside has no entry ahead of it, so the exit is reported instead and marked
    // as not front facing. From the centre of a box of size 2 along -z, that is distance 1 on face
    // 4.
    const bool entering = tNear > 0.0f;
    const int face = entering ? nearFace : farFace;
    hit.distance = entering ? tNear : tFar;
    // The distance was found on the local ray but is applied to the world ray, so both must share
    // the same parameter; scaling the local direction to unit length would break this on a scaled
    // node.
    hit.position = pointOnRay(ray, hit.distance);
    hit.normal = normalToWorld(world, normals[face][0], normals[face][1], normals[face][2]);
    hit.frontFacing = entering;
    hit.node = node;
    hit.shader = getMaterial() ? getMaterial()->shader() : nullptr;
    addIntersection(hit);
    return m_intersections;
}

} // namespace quarn::objects
