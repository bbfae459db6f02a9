/*
 * Draws a rope as a textured tube fitted to its physics joint. updateMesh() sizes the buffers from
 * the fixed element count, writes the index pattern and ends in updateVertices(), which can also
 * run alone to refill the vertices and leave the indices as they are. A fill lays a cubic spline
 * through both ends and the joint's inner nodes and sweeps rings of vertices along it. hasEnds()
 * has to pass before endPoint() or a node is read, because it is what checks the joint pointer.
 */
#include "apps/pebblewick/model/ropevisual.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/spline.h"

namespace quarn::pebblewick {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

constexpr float LARGEST = std::numeric_limits<float>::max();
constexpr float FULL_TURN = 6.2831855f;

Vector point3(const float* values) { return Vector(values[0], values[1], values[2]); }

Vector minus(const Vector& a, const Vector& b) { return Vector(a.x - b.x, a.y - b.y, a.z - b.z); }

// A direction square to the tangent: the tangent crossed with the axis it
// leans on least, which is never parallel to it.
Vector squareTo(const Vector& t)
{
    // Ties go to x, then to y. A tangent of (0, 1, 0) has ax and az both 0, so x is taken and the
    // cross product gives (0, 0, -1).
    const float ax = std::fabs(t.x), ay = std::fabs(t.y), az = std::fabs(t.z);
    const Vector axis = ax <= ay && ax <= az ? Vector(1.0f, 0.0f, 0.0f)
                        : ay <= az          ? Vector(0.0f, 1.0f, 0.0f)
                                            : Vector(0.0f, 0.0f, 1.0f);
    return t.cross(axis).normalized();
}

// Writes one vertex: position, black opaque colour, texture coordinates.
void writeVertex(std::uint8_t* vertex, const VertexFormat& format, const Vector& p, float u, float v)
{
    const float position[3] = {p.x, p.y, p.z};
    if (const VertexAttribute* a = format.findAttribute(VertexAttribute::POSITION.getIdentifier()))
        std::memcpy(vertex + a->getOffset(), position, sizeof position);
    // Full opacity is 1.0 or 255 depending on the attribute's type. Copying at most getSize()
    // components keeps a three-component colour from spilling into whatever lies behind it.
    if (const VertexAttribute* a = format.findAttribute(VertexAttribute::COLOR.getIdentifier())) {
        if (a->getType() == VertexAttribute::TYPE_FLOAT) {
            const float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            std::memcpy(vertex + a->getOffset(), colour, std::min<std::size_t>(a->getSize(), 4) * sizeof(float));
        } else {
            const std::uint8_t colour[4] = {0, 0, 0, 255};
            std::memcpy(vertex + a->getOffset(), colour, std::min<std::size_t>(a->getSize(), 4));
        }
    }
    if (const VertexAttribute* a = format.findAttribute(VertexFormat::textureCoordinateAttribute(0))) {
        const float uv[2] = {u, v};
        std::memcpy(vertex + a->getOffset(), uv, sizeof uv);
    }
}

} // namespace

int RopeVisual::elementCount() const { return m_elements; }

void RopeVisual::updateMesh()
{
    const int n = elementCount();
    quarn::graphics::VertexBuffer* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_DYNAMIC_DRAW);
    if (!vertices)
        return;
    vertices->setSizeInBytes(0);
    vertices->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_COLOR | VertexFormat::VF_COLOR_ALPHA |
                             VertexFormat::textureCountFlags(1));
    vertices->setCount(vertexCount(n));

    // Without the clearing, a repeated call would add a second set of indices beside the first.
    clearSubMeshes();
    IndexBuffer* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
    // Past 65,535 vertices 16-bit indices would wrap (and 65,535 restarts
    // primitives), so longer ropes take 32-bit ones.
    const std::uint32_t indexSize = vertexCount(n) <= 65535 ? 2 : 4;
    indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    indices->setSizeInBytes(0);
    // 728 elements make 65,520 vertices and still fit two bytes; 729 make 65,610 and take four.
    indices->setElementSize(indexSize);
    indices->setCount(indexCount(n));
    {
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        std::uint32_t at = 0;
        // The gaps between rings 0 and 10 n - 2; the last ring closes the
        // curve's parameter range and is not joined.
        for (std::uint32_t gap = 0; gap + 2 < ringCount(n) && lock.data(); ++gap)
            for (std::uint32_t k = 0; k < 8; ++k) {
                // k stops at 7 because a ring's ninth vertex lies on its first. Gap 0 with k 0
                // gives the triangles 0, 9, 10 and 0, 10, 1. Two elements have 18 gaps of 48
                // indices, the 864 that indexCount(2) reserves.
                const std::uint32_t d = VERTICES_PER_RING * gap + k;
                for (std::uint32_t index : {d, d + 9, d + 10, d, d + 10, d + 1})
                    IndexBuffer::writeIndex(lock.data(), indexSize, at++, index);
            }
    }
    updateVertices();
}

bool RopeVisual::hasEnds() const
{
    if (!m_rope || !m_joint)
        return false;
    WorldModel* world = m_rope->getWorldModel();
    // An id of 0 means a fixed world point and needs no entity. Other ids are looked up again at
    // each fill, so the tube collapses at the first fill after an end has left the world.
    for (std::uint32_t id : {m_rope->getConnects1(), m_rope->getConnects2()})
        if (id != 0 && (!world || !world->getEntityById(id)))
            return false;
    return true;
}

// Uses m_joint unchecked, so hasEnds() must have passed. The attachment is in the body's own frame
// and is turned before it is added: an unrotated body at (1, 2, 3) with attachment (0, 1, 0) gives
// (1, 3, 3).
Vector RopeVisual::endPoint(int end) const
{
    quarn::physics::Body* body = end == 1 ? m_joint->getBody1() : m_joint->getBody2();
    if (!body)
        return end == 1 ? m_joint->anchor1() : m_joint->anchor2();
    const Vector at = body->position();
    const Vector turned = body->orientation().rotate(end == 1 ? m_joint->getAttachment1() : m_joint->getAttachment2());
    return Vector(at.x + turned.x, at.y + turned.y, at.z + turned.z);
}

void RopeVisual::updateVertices()
{
    quarn::graphics::VertexBuffer* vertices = getVertexBuffer();
    if (!vertices || vertices->getCount() == 0)
        return;
    const int n = elementCount();
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t stride = format.getStride();
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* data = static_cast<std::uint8_t*>(lock.data());
    if (!data)
        return;
    // The buffer's real size caps the rings, so a buffer smaller than the element count calls for
    // is not overrun.
    const std::uint32_t rings = std::min(ringCount(n), vertices->getCount() / VERTICES_PER_RING);
    if (!hasEnds()) {
        // Nothing to follow yet: every vertex at the origin, drawing nothing.
        for (std::uint32_t v = 0; v < rings * VERTICES_PER_RING; ++v)
            writeVertex(data + std::size_t(v) * stride, format, Vector(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
        return;
    }

    quarn::math::Spline spline(3);
    auto add = [&spline](float time, const Vector& p) {
        const float values[3] = {p.x, p.y, p.z};
        spline.addControlPoint(time, values);
    };
    add(0.0f, endPoint(1));
    // Inner nodes are spaced evenly in time: with four elements, nodes 1 and 2 sit at 1/3 and 2/3.
    // Two elements add none, and the constructor's minimum of two keeps n - 1 above zero.
    for (int i = 1; i <= n - 2; ++i)
        add(float(i) / float(n - 1), m_joint->nodePosition(i));
    add(1.0f, endPoint(2));

    const float last = 1.0f - 1e-5f;
    // The parameter step between rings. For two elements it is 0.1: ring 5 takes t 0.5, while
    // rings 10 to 19 are clamped to just below 1 and coincide at the far end.
    const float b = 1.0f / float(RINGS_PER_ELEMENT * (n - 1));
    for (std::uint32_t ring = 0; ring < rings; ++ring) {
        const float t = std::clamp(float(ring) * b, 0.0f, last);
        const Vector p = point3(spline.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC));
        // The direction is the difference to the next sample, or from the previous one where a
        // step forward would pass the end. With two elements, ring 9 at 0.9 already looks back to
        // 0.8.
        Vector tangent = t + b > last ? minus(p, point3(spline.interpolate(t - b, quarn::math::Spline::INTERPOLATION_CUBIC)))
                                      : minus(point3(spline.interpolate(t + b, quarn::math::Spline::INTERPOLATION_CUBIC)), p);
        // Coinciding samples leave a zero vector, which has no direction to normalize, so the y
        // axis is used.
        tangent = tangent.lengthsq() > 0.0f ? tangent.normalized() : Vector(0.0f, 1.0f, 0.0f);
        Vector offset = squareTo(tangent);
        offset = Vector(offset.x * RADIUS, offset.y * RADIUS, offset.z * RADIUS);
        const quarn::math::Quaternion turn(tangent, FULL_TURN / 8.0f);
        // Each step turns the offset 45 degrees about the tangent. The ninth vertex returns to the
        // first one's place but carries v 1.0 instead of 0, so the texture wraps once round the
        // ring.
        for (std::uint32_t k = 0; k < VERTICES_PER_RING; ++k) {
            const Vector at(p.x + offset.x, p.y + offset.y, p.z + offset.z);
            writeVertex(data + std::size_t(ring * VERTICES_PER_RING + k) * stride, format, at,
                        float(ring) / float(ringCount(n)), float(k) * 0.125f);
            offset = turn.rotate(offset);
        }
    }
}

// No bounds are measured from the vertices, so the largest float covers the rope wherever its
// bodies carry it.
float RopeVisual::boundingSphereRadius() { return LARGEST; }

void RopeVisual::getExtent(Vector& minimum, Vector& maximum)
{
    minimum = Vector(-LARGEST, -LARGEST, -LARGEST);
    maximum = Vector(LARGEST, LARGEST, LARGEST);
}

void RopeVisual::update(double time, double deltaTime)
{
    // Raised whether or not the ends are present, so a collapsed tube opens up without a further
    // call once they are.
    raiseFlag(FLAG_VERTICES_DIRTY);
    notifyChange();
    Visual::update(time, deltaTime);
}

} // namespace quarn::pebblewick
