/*
 * Produces start points for particles: inside a box, within a radius, near the vertices of a mesh,
 * or from a randomly chosen child emitter. Each emitter draws from its own generator, seeded at
 * construction from rand() or, for composites, from a shared source. emit writes its point to the
 * output argument, and a composite passes its position on to its children.
 */
#include "quarn/physics/particlesystem/emitter.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/visual.h"

namespace quarn::physics::particlesystem {

using quarn::math::Quaternion;
using quarn::math::Vector;

quarn::math::Random& emitterSeedSource()
{
    static quarn::math::Random source;
    return source;
}

// The count must not be zero, because it is the divisor; both callers check for an empty list
// first. The index comes from the low 32 bits of the advanced state: 7 with a count of 3 gives 1.
std::size_t pickIndex(quarn::math::Random& random, std::size_t count)
{
    random.next();
    const std::uint32_t low = static_cast<std::uint32_t>(random.getState());
    return static_cast<std::size_t>(low % count);
}

BoxEmitter::BoxEmitter(float sizeX, float sizeY, float sizeZ)
    : m_sizeX(sizeX), m_sizeY(sizeY), m_sizeZ(sizeZ), m_random(static_cast<std::uint64_t>(std::rand()))
{
}

void BoxEmitter::emit(Vector& out)
{
    // Draws in [0, 1] from our own generator: the C library's rand() range
    // differs between platforms.
    const float x = m_sizeX * static_cast<float>(m_random.next()) - m_sizeX * 0.5f;
    // Subtracting half the size centres the box on the position: size 4 and a draw of 0.25 give 1
    // - 2 = -1. Rotation follows before the position is added, so the box turns about its own
    // centre.
    const float y = m_sizeY * static_cast<float>(m_random.next()) - m_sizeY * 0.5f;
    const float z = m_sizeZ * static_cast<float>(m_random.next()) - m_sizeZ * 0.5f;
    out = m_rotation.rotate(Vector(x, y, z)) + m_position;
}

PointEmitter::PointEmitter() : m_random(static_cast<std::uint64_t>(std::rand())) {}

void PointEmitter::emit(Vector& out)
{
    const double pi = std::numbers::pi;
    const double u = m_random.next();
    const double r = m_radius;
    // The volume terms cancel to the radius times the cube root of u, which keeps points from
    // crowding near the centre. With radius 2 and u = 0.125 the distance is 1.
    const float distance = static_cast<float>(std::cbrt(u * (4.0 / 3.0 * pi * r * r * r) * 3.0 / (4.0 * pi)));
    const float ax = static_cast<float>(2.0 * pi * m_random.next());
    const float ay = static_cast<float>(2.0 * pi * m_random.next());
    const float az = static_cast<float>(2.0 * pi * m_random.next());
    const Vector direction = Quaternion::fromEulerAngles(ax, ay, az).rotate(Vector(1.0f, 0.0f, 0.0f));
    out = direction * distance + m_position + m_offset;
}

VertexEmitter::VertexEmitter() : m_random(static_cast<std::uint64_t>(std::rand())) {}

VertexEmitter::VertexEmitter(quarn::objects::Visual* visual) : VertexEmitter()
{
    emitVisual(visual);
}

void VertexEmitter::emit(Vector& out)
{
    if (m_points.empty()) {
        out = Vector();
        return;
    }
    const float z = static_cast<float>(2.0 * m_random.next() - 1.0);
    const float y = static_cast<float>(2.0 * m_random.next() - 1.0);
    const float x = static_cast<float>(2.0 * m_random.next() - 1.0);
    out = m_points[pickIndex(m_random, m_points.size())] + Vector(x, y, z);
}

void VertexEmitter::emitVisual(quarn::objects::Visual* visual)
{
    // Cleared before the checks, so a null visual or an empty buffer leaves no points of the
    // previous mesh behind. The positions are copied once; later mesh changes need another call.
    m_points.clear();
    if (!visual)
        return;
    visual->updateMeshIfDirty();
    quarn::graphics::VertexBuffer* buffer = visual->getVertexBuffer();
    if (!buffer || buffer->getVertexCount() == 0)
        return;
    const auto& format = buffer->getFormat();
    const std::uint32_t offset = format.getOffset(quarn::graphics::VertexFormat::SLOT_POSITION);
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
    for (std::uint32_t i = 0; i < buffer->getVertexCount(); ++i)
        m_points.emplace_back(reinterpret_cast<const float*>(lock.data() + i * format.getStride() + offset));
}

CompositeEmitter::CompositeEmitter() : m_random(emitterSeedSource().getState())
{
    // Advancing the shared source gives the next composite a different seed from this one.
    emitterSeedSource().next();
}

void CompositeEmitter::emit(Vector& out)
{
    // Without children the output keeps the caller's value, whereas an empty VertexEmitter
    // overwrites it.
    if (m_emitters.empty())
        return;
    Emitter* child = m_emitters[pickIndex(m_random, m_emitters.size())].get();
    // Set again on each call, so a child added after setPosition still emits from the composite's
    // place.
    child->setPosition(m_position);
    child->emit(out);
}

void CompositeEmitter::setPosition(const Vector& position)
{
    Emitter::setPosition(position);
    for (const EmitterRefPtr& child : m_emitters)
        child->setPosition(position);
}

void CompositeEmitter::setRotation(const Quaternion& rotation)
{
    Emitter::setRotation(rotation);
    for (const EmitterRefPtr& child : m_emitters)
        child->setRotation(rotation);
}

void CompositeEmitter::addEmitter(Emitter* emitter)
{
    // Null is dropped here, which lets the other methods use each child unchecked.
    if (emitter)
        m_emitters.emplace_back(emitter);
}

void CompositeEmitter::removeEmitter(Emitter* emitter)
{
    for (auto it = m_emitters.begin(); it != m_emitters.end(); ++it) {
        if (it->get() == emitter) {
            m_emitters.erase(it);
            // Erasing invalidates the iterator, so the loop ends here; an emitter added twice
            // stays in the list once.
            return;
        }
    }
    QUARN_LOG(LOG_WARNING) << " Emitter doesnt belongs to this CompositeEmitter" << std::endl;
}

} // namespace quarn::physics::particlesystem
