/*
 * Each update carries the node's absolute position and rotation to the emitter, steps the particle
 * system and copies the live particles into the vertex buffer of the node's crowd visual. The
 * emitter has to be placed before the step, since particles are born inside it, and the buffer is
 * filled after it. The buffer is sized for the system's maximum, and the index range tells how
 * many vertices are in use. Attributes that the vertex format lacks are skipped.
 */
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"

#include <algorithm>
#include <cstring>

#include "quarn/graphics/displaybufferlock.h"

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"

namespace quarn::physics::particlesystem {

using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::graphics::VertexIterator;

namespace {

// The value into the first component, zeros into the others.
void writeScalar(std::uint8_t* vertex, const VertexAttribute* attribute, float value)
{
    if (!attribute || attribute->getType() != VertexAttribute::TYPE_FLOAT)
        return;
    auto* out = reinterpret_cast<float*>(vertex + attribute->getOffset());
    out[0] = value;
    for (std::uint32_t i = 1; i < attribute->getSize(); ++i)
        out[i] = 0.0f;
}

// Bytes scaled to 0..255 for byte colours, the floats otherwise.
void writeColor(std::uint8_t* vertex, const VertexAttribute& attribute, const quarn::graphics::Color& c, float alpha)
{
    // A three-component colour drops alpha, and one with more than four components has just its
    // first four written.
    const std::uint32_t components = std::min<std::uint32_t>(attribute.getSize(), 4);
    std::uint8_t* out = vertex + attribute.getOffset();
    if (attribute.getType() == VertexAttribute::TYPE_UNSIGNED_BYTE) {
        const std::uint8_t bytes[4] = {VertexIterator::colorByte(c.r), VertexIterator::colorByte(c.g),
            VertexIterator::colorByte(c.b), VertexIterator::colorByte(alpha)};
        std::memcpy(out, bytes, components);
    } else if (attribute.getType() == VertexAttribute::TYPE_FLOAT) {
        const float floats[4] = {c.r, c.g, c.b, alpha};
        std::memcpy(out, floats, components * sizeof(float));
    }
}

} // namespace

ParticleCrowdController::ParticleCrowdController(ParticleSystem* system, quarn::objects::Node* node)
    : m_system(system), m_node(node)
{
}

void ParticleCrowdController::update(double time, double deltaTime)
{
    // The node is held weakly, so it may be gone by now; then the system is not stepped either and
    // its particles stand still.
    quarn::objects::Node* node = m_node.get();
    if (!m_system || !m_system->getEmitter() || !node)
        return;
    Emitter* emitter = m_system->getEmitter();
    quarn::math::Vector translation = node->translationAbsolute();
    translation.w = 1.0f;
    emitter->setPosition(translation);
    emitter->setRotation(node->rotationAbsolute());

    // Read before the step, so that the update in which the last particle dies still goes on to
    // write an empty range. Testing just the state afterwards would leave that particle in the
    // buffer's range.
    const bool hadParticles = !m_system->getParticles().empty();
    m_system->update(time, deltaTime);
    if (!hadParticles && m_system->getParticles().empty())
        return;

    auto* crowd = dynamic_cast<quarn::visuals::Crowd*>(node->getVisual());
    if (!crowd)
        return;
    writeVertices(*crowd);
    crowd->setReferenceMatrix(node->matrixAbsolute());
}

void ParticleCrowdController::writeVertices(quarn::visuals::Crowd& crowd)
{
    // Done before the buffers are fetched, so that they are those of the updated mesh.
    crowd.updateMeshIfDirty();
    quarn::graphics::VertexBuffer* vertices = crowd.getVertexBuffer();
    if (!vertices)
        return;
    // Sized to the maximum and not to the live count, so births and deaths do not resize the
    // buffer: with a maximum of 100 and 7 particles it holds 100 vertices, of which 7 are written.
    const std::uint32_t capacity = m_system->getMaxParticleCount();
    if (vertices->getVertexCount() != capacity) {
        vertices->setCount(0);
        vertices->setCount(capacity);
    }
    quarn::graphics::IndexBuffer* indices = crowd.indexBuffer();
    if (indices && indices->getIndexCount() != 0)
        indices->setCount(0);

    const ParticleSystem::Particles& particles = m_system->getParticles();
    const VertexFormat& format = vertices->getFormat();
    const VertexAttribute* size = format.findAttribute(SIZE_ATTRIBUTE);
    const VertexAttribute* rotation = format.findAttribute(ROTATION_ATTRIBUTE);
    const VertexAttribute* position = format.findAttribute(quarn::graphics::vertexattributeids::POSITION);
    const VertexAttribute* texture = format.findAttribute(quarn::graphics::vertexattributeids::TEXTURE_COORD[0]);
    const VertexAttribute* color =
        format.hasFlag(VertexFormat::VF_COLOR) ? format.findAttribute(quarn::graphics::vertexattributeids::COLOR) : nullptr;
    const bool colorAlpha = format.hasFlag(VertexFormat::VF_COLOR_ALPHA);
    const std::uint32_t stride = format.getStride();
    // Never more bytes than an attribute holds.
    const std::uint32_t positionBytes = position ? std::min<std::uint32_t>(position->byteSize(), 12) : 0;
    const std::uint32_t textureBytes = texture ? std::min<std::uint32_t>(texture->byteSize(), 8) : 0;
    // The maximum can be lowered below the number of live particles without removing any; the
    // smaller count keeps the writes inside the buffer.
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(particles.size(), vertices->getVertexCount()));
    if (count > 0) {
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
        std::uint8_t* vertex = lock.data();
        auto particle = particles.begin();
        for (std::uint32_t i = 0; i < count; ++i, ++particle, vertex += stride) {
            const Particle& p = *particle;
            writeScalar(vertex, size, p.scale);
            writeScalar(vertex, rotation, p.rotation);
            const float xyz[3] = {p.position.x, p.position.y, p.position.z};
            if (position)
                std::memcpy(vertex + position->getOffset(), xyz, positionBytes);
            const float uv[2] = {p.scale, p.rotation};
            if (texture)
                std::memcpy(vertex + texture->getOffset(), uv, textureBytes);
            if (color)
                writeColor(vertex, *color, p.color, colorAlpha ? p.color.a : 1.0f);
        }
    }
    // Set even for a count of zero, when the lock above is skipped, so old vertices fall out of
    // the range.
    if (indices)
        indices->setRange(0, static_cast<std::int32_t>(count));
    crowd.notifyChange();
}

} // namespace quarn::physics::particlesystem
