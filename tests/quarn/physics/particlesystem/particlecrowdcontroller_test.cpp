#include <gtest/gtest.h>

#include <cstring>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"
#include "quarn/visuals/crowd.h"

namespace quarn::physics::particlesystem::test {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

class PlainCrowd : public quarn::visuals::Crowd
{
public:
    void updateMesh() override { clearFlag(FLAG_MESH_DIRTY); }
    Visual* clone() const override { return new PlainCrowd(*this); }
};

class RecordingEmitter : public Emitter
{
public:
    void emit(Vector& out) override { out = m_position; }
};

class ParticleCrowdControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_crowd = new PlainCrowd;
        auto* vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_DYNAMIC);
        vertices->setFormat(VertexFormat::fromString("position(3f) color(4ub) texcoord0(2f) size(3f) rotation(2f)"));
        vertices->setCount(3);
        m_crowd->setVertexBuffer(vertices);
        auto* indices = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_DYNAMIC);
        indices->setCount(6);
        m_crowd->addSubMesh(new quarn::objects::SubMesh(indices, nullptr));
        m_crowd->clearFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
        m_node = new quarn::objects::Node(m_crowd.get());
        m_node->setTranslation(Vector(5.0f, 6.0f, 7.0f));

        m_system = new ParticleSystem;
        m_system->setEmitter(new RecordingEmitter);
        m_system->setMaxParticleCount(8);
        m_system->setVelocity(Vector(0.0f, 0.0f, 0.0f));
        m_system->setVelocityRange(Vector(0.0f, 0.0f, 0.0f));
        m_system->setGravity(Vector(0.0f, 0.0f, 0.0f));
        m_system->setColor(quarn::graphics::Color(1.0f, 0.5f, 0.0f, 1.0f));
        m_system->setColorDelta(quarn::graphics::Color(0.0f, 0.0f, 0.0f, 0.0f));
        m_system->setRotation(0.25f, 0.25f);
        m_system->setScale(2.0f, 2.0f);
        m_controller = new ParticleCrowdController(m_system.get(), m_node.get());
    }

    const float* vertex(std::uint32_t i, std::vector<std::uint8_t>& copy)
    {
        VertexBuffer& buffer = *m_crowd->getVertexBuffer();
        copy.resize(buffer.getFormat().getStride());
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        std::memcpy(copy.data(), lock.data() + i * buffer.getFormat().getStride(), copy.size());
        return reinterpret_cast<const float*>(copy.data());
    }

    quarn::core::RefPtr<PlainCrowd> m_crowd;
    quarn::core::RefPtr<quarn::objects::Node> m_node;
    ParticleSystemRefPtr m_system;
    ParticleCrowdControllerRefPtr m_controller;
};

} // namespace

TEST_F(ParticleCrowdControllerTest, WritesEachParticleIntoAVertex)
{
    m_system->setOutput(20.0f);
    m_controller->update(0.0, 0.1);
    ASSERT_EQ(m_system->getParticles().size(), 2u);

    VertexBuffer& vertices = *m_crowd->getVertexBuffer();
    EXPECT_EQ(vertices.getVertexCount(), 8u);
    IndexBuffer* indices = m_crowd->indexBuffer();
    EXPECT_EQ(indices->getIndexCount(), 0u);
    EXPECT_EQ(indices->getStart(), 0u);
    EXPECT_EQ(indices->getRangeCount(), 2);

    std::vector<std::uint8_t> copy;
    const float* v = vertex(1, copy);
    // position(3f) at 0, color(4ub) at 12, texcoord0 at 16, size(3f) at 24, rotation(2f) at 36.
    EXPECT_FLOAT_EQ(v[0], 5.0f);
    EXPECT_FLOAT_EQ(v[1], 6.0f);
    EXPECT_FLOAT_EQ(v[2], 7.0f);
    const auto* color = copy.data() + 12;
    EXPECT_EQ(color[0], 255);
    EXPECT_EQ(color[1], 128);
    EXPECT_EQ(color[2], 0);
    EXPECT_EQ(color[3], 255);
    EXPECT_FLOAT_EQ(v[4], 2.0f);
    EXPECT_FLOAT_EQ(v[5], 0.25f);
    // One float each, zeros after.
    EXPECT_FLOAT_EQ(v[6], 2.0f);
    EXPECT_EQ(v[7], 0.0f);
    EXPECT_EQ(v[8], 0.0f);
    EXPECT_FLOAT_EQ(v[9], 0.25f);
    EXPECT_EQ(v[10], 0.0f);

    EXPECT_FLOAT_EQ(m_crowd->getReferenceMatrix()(0, 3), 5.0f);
}

TEST_F(ParticleCrowdControllerTest, DoesNothingWithoutParticlesNodeOrCrowd)
{
    // No particles before or after: the buffer keeps its size.
    m_system->setOutput(0.0f);
    m_controller->update(0.0, 0.1);
    EXPECT_EQ(m_crowd->getVertexBuffer()->getVertexCount(), 3u);
    EXPECT_FLOAT_EQ(m_system->getEmitter()->getPosition().x, 5.0f);

    // A node whose visual is no crowd.
    m_node->setVisual(nullptr);
    m_system->setOutput(20.0f);
    m_controller->update(0.0, 0.1);
    EXPECT_EQ(m_system->getParticles().size(), 2u);

    // A node that is gone.
    ParticleCrowdControllerRefPtr orphan(new ParticleCrowdController(m_system.get(), m_node.get()));
    m_node = nullptr;
    orphan->update(0.1, 0.1);
    EXPECT_EQ(m_system->getParticles().size(), 2u);
}

} // namespace quarn::physics::particlesystem::test
