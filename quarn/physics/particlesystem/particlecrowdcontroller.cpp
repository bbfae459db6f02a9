#include "quarn/physics/particlesystem/particlecrowdcontroller.h"

#include <cstring>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"

namespace quarn::physics::particlesystem {

using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;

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

} // namespace

ParticleCrowdController::ParticleCrowdController(ParticleSystem* system, quarn::objects::Node* node)
    : m_system(system), m_node(node)
{
}

void ParticleCrowdController::update(double time, double deltaTime)
{
    quarn::objects::Node* node = m_node.get();
    if (!m_system || !m_system->getEmitter() || !node)
        return;
    Emitter* emitter = m_system->getEmitter();
    quarn::math::Vector translation = node->translationAbsolute();
    translation.w = 1.0f;
    emitter->setPosition(translation);
    emitter->setRotation(node->rotationAbsolute());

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
    crowd.updateMeshIfDirty();
    quarn::graphics::VertexBuffer* vertices = crowd.getVertexBuffer();
    if (!vertices)
        return;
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
    const bool colorAlpha = format.hasFlag(VertexFormat::VF_COLOR_ALPHA);
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(particles.size(), vertices->getVertexCount()));
    if (count > 0) {
        quarn::graphics::VertexIterator it(*vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
        for (std::uint32_t i = 0; i < count; ++i, it.next()) {
            const Particle& p = particles[i];
            writeScalar(&*it, size, p.scale);
            writeScalar(&*it, rotation, p.rotation);
            it.setPosition(p.position.x, p.position.y, p.position.z);
            it.setTextureCoord(0, p.scale, p.rotation);
            if (format.hasFlag(VertexFormat::VF_COLOR))
                it.setColor(p.color.r, p.color.g, p.color.b, colorAlpha ? p.color.a : 1.0f);
        }
    }
    if (indices)
        indices->setRange(0, static_cast<std::int32_t>(count));
    crowd.notifyChange();
}

} // namespace quarn::physics::particlesystem
