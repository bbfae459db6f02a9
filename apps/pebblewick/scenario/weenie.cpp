/*
 * Builds a bubble's tail as a textured strip along a spline. rebuildPath() places ten control
 * points from the bubble towards the target and marks the mesh dirty; updateMesh() then turns the
 * nine gaps between them into quads, widened to both sides by the vector direction() gives. After
 * the bubble moves or setTarget() is called, the path stays as it was until rebuildPath() runs
 * again.
 */
#include "apps/pebblewick/scenario/weenie.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/bubblematerial.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

Weenie::Weenie(const Vector& target, Bubble* bubble) : m_bubble(bubble), m_target(target), m_path(3)
{
    m_path.setLoop(quarn::math::Spline::LOOP_CONSTANT);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // rebuildPath() edits the points in place, so all of them must exist before it runs, with the
    // times 0 to 9 that it leaves alone.
    for (unsigned i = 0; i < m_pointCount; ++i)
        m_path.addControlPoint(static_cast<float>(i), origin);
    rebuildPath();
    setMaterial(bubbleShader(bubbleTexture("textures.bubbles.weenie")).get());
    const float displayHeight = quarn::graphics::Display::displayCreated()
                                    ? static_cast<float>(quarn::graphics::Display::instance().height())
                                    : 0.0f;
    // At a display height of 768 this is 0.5, and halfWidth() gives 0.5 * 2.5 * 9 = 11.25. Without
    // a display it is 0 and the strip has no width; a later change of height is not picked up.
    m_widthScale = displayHeight * 0.0006510417f;
}

// The copy points at the same bubble without owning it, so the bubble must still exist whenever
// either of them calls rebuildPath().
Weenie::Weenie(const Weenie& other)
    : quarn::objects::Visual(other), m_bubble(other.m_bubble), m_target(other.m_target), m_path(other.m_path),
      m_pointCount(other.m_pointCount), m_widthScale(other.m_widthScale)
{
}

Weenie::~Weenie() = default;

void Weenie::rebuildPath()
{
    float bx = 0.0f;
    float by = 0.0f;
    if (m_bubble) {
        const quarn::math::Matrix& world = m_bubble->matrixAbsolute();
        const Vector origin = world.multiply44(Vector(0.0f, 0.0f, 0.0f, 1.0f));
        bx = origin.x;
        by = origin.y;
    }
    const float n = static_cast<float>(m_pointCount);
    // With n = 10 and a target 160 to the right, the step is 160 * 0.625 / 10 = 10 and the last
    // point, i = 9, lies at 90, which is 9/16 of the way. Points are offsets from the bubble's
    // centre, so the first is 0.
    const float stepX = (m_target.x - bx) * 0.625f / n;
    const float stepY = (m_target.y - by) * 0.625f / n;
    // The times stay 0 to n - 1, so the points are replaced in place.
    for (unsigned i = 0; i < m_pointCount; ++i) {
        quarn::math::ControlPoint& point = m_path.editControlPoint(i);
        point.values[0] = stepX * static_cast<float>(i);
        point.values[1] = stepY * static_cast<float>(i);
        point.values[2] = 0.0f;
    }
    raiseFlag(FLAG_MESH_DIRTY);
    notifyChange();
}

Vector Weenie::direction(float t)
{
    const float last = m_path.getControlPoints().back().time;
    // Near the end the pair of samples is moved back to stay on the path: t = 9 becomes 8.99 and
    // is compared with 9.
    if (t + 0.01f > last)
        t = last - 0.01f;
    const float* a = m_path.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC);
    // Copied before the second interpolate() call, so it does not matter whether that call reuses
    // the storage behind a.
    const Vector from(a[0], a[1], a[2], 0.0f);
    const float* b = m_path.interpolate(t + 0.01f, quarn::math::Spline::INTERPOLATION_CUBIC);
    const Vector d(b[0] - from.x, b[1] - from.y, b[2] - from.z, 0.0f);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A target on the bubble's own centre leaves the tail no direction:
    // it lies flat then, rather than being made of undefined numbers.
    if (!(length > 0.0f))
        return Vector(0.0f, 1.0f, 0.0f, 0.0f);
    // A quarter turn counter-clockwise about z.
    return Vector(-d.y / length, d.x / length, 0.0f, 0.0f);
}

void Weenie::updateMesh()
{
    const unsigned segments = m_pointCount - 1;
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(quarn::graphics::DisplayBuffer::USAGE_DYNAMIC_DRAW);
    // The buffer is laid out again only when its format or size differs; otherwise its 9 * 6 = 54
    // vertices are overwritten in place.
    if (buffer->getFormat().getFlags() != FORMAT_FLAGS || buffer->getCount() != segments * 6) {
        buffer->setCount(0);
        buffer->setFormatFlags(FORMAT_FLAGS);
        buffer->setCount(segments * 6);
        buffer->setPrimitiveType(quarn::graphics::VertexBuffer::TRIANGLE_LIST);
    }
    const quarn::graphics::VertexFormat format = buffer->getFormat();
    const std::uint32_t stride = format.getStride();
    const std::uint32_t positionAt = format.getOffset(quarn::graphics::VertexFormat::SLOT_POSITION);
    const std::uint32_t normalAt = format.getOffset(quarn::graphics::VertexFormat::SLOT_NORMAL);
    const std::uint32_t uvAt = format.getOffset(quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0);
    const float h = halfWidth();
    const std::vector<quarn::math::ControlPoint>& points = m_path.getControlPoints();

    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    std::uint8_t* vertex = lock.as<std::uint8_t>();
    auto write = [&](const Vector& p, float u, float v) {
        auto* position = reinterpret_cast<float*>(vertex + positionAt);
        position[0] = p.x;
        position[1] = p.y;
        position[2] = p.z;
        auto* normal = reinterpret_cast<float*>(vertex + normalAt);
        normal[0] = 0.0f;
        normal[1] = 0.0f;
        normal[2] = 1.0f;
        auto* uv = reinterpret_cast<float*>(vertex + uvAt);
        uv[0] = u;
        uv[1] = v;
        vertex += stride;
    };
    // Each segment's end vector becomes the next one's start, so neighbouring quads share an edge
    // and leave no gap at a bend.
    Vector side = direction(0.0f);
    for (unsigned i = 0; i < segments; ++i) {
        const quarn::math::ControlPoint& from = points[i];
        const quarn::math::ControlPoint& to = points[i + 1];
        const Vector p(from.values[0], from.values[1], from.values[2], 1.0f);
        const Vector q(to.values[0], to.values[1], to.values[2], 1.0f);
        const Vector nextSide = direction(static_cast<float>(i + 1));
        const Vector a(side.x * h, side.y * h, 0.0f, 0.0f);
        const Vector b(nextSide.x * h, nextSide.y * h, 0.0f, 0.0f);
        const float w0 = static_cast<float>(i) / static_cast<float>(segments);
        const float w1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector pa(p.x + a.x, p.y + a.y, p.z, 1.0f);
        const Vector pb(p.x - a.x, p.y - a.y, p.z, 1.0f);
        const Vector qa(q.x + b.x, q.y + b.y, q.z, 1.0f);
        const Vector qb(q.x - b.x, q.y - b.y, q.z, 1.0f);
        // Two triangles, pa-pb-qa and pb-qb-qa, both counter-clockwise seen from +z, in line with
        // the normal.
        write(pa, 1.0f, w0);
        write(pb, 0.0f, w0);
        write(qa, 1.0f, w1);
        write(pb, 0.0f, w0);
        write(qb, 0.0f, w1);
        write(qa, 1.0f, w1);
        side = nextSide;
    }
    clearFlag(FLAG_MESH_DIRTY);
}

} // namespace quarn::pebblewick
