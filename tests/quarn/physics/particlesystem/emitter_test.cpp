#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/physics/particlesystem/triangleemitter.h"
#include "tests/support/logcapture.h"

namespace quarn::physics::particlesystem::test {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// A visual whose buffers the test fills.
class PlainVisual : public quarn::objects::Visual
{
public:
    void updateMesh() override { clearFlag(FLAG_MESH_DIRTY); }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return nullptr; }
};

quarn::core::RefPtr<PlainVisual> makeVisual(const std::vector<float>& positions, const std::vector<std::uint16_t>& indices)
{
    quarn::core::RefPtr<PlainVisual> visual(new PlainVisual);
    auto* vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC);
    vertices->setFormat(VertexFormat(VertexFormat::VF_POSITION));
    vertices->setCount(static_cast<std::uint32_t>(positions.size() / 3));
    {
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
        std::memcpy(lock.data(), positions.data(), positions.size() * sizeof(float));
    }
    visual->setVertexBuffer(vertices);
    if (!indices.empty()) {
        auto* buffer = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC);
        buffer->setCount(static_cast<std::uint32_t>(indices.size()));
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        for (std::uint32_t i = 0; i < indices.size(); ++i)
            IndexBuffer::writeIndex(lock.data(), buffer->getElementSize(), i, indices[i]);
        lock.release();
        visual->addSubMesh(new quarn::objects::SubMesh(buffer, nullptr));
    }
    visual->clearFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    return visual;
}

class RecordingEmitter : public Emitter
{
public:
    void emit(Vector& out) override
    {
        ++emits;
        out = m_position;
    }
    int emits = 0;
};

} // namespace

TEST(EmitterTest, BoxEmitterStaysInsideTheTurnedBox)
{
    BoxEmitter box(2.0f, 4.0f, 6.0f);
    box.setPosition(Vector(10.0f, 0.0f, 0.0f));
    box.setOffset(Vector(100.0f, 100.0f, 100.0f)); // not applied
    Vector low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < 2000; ++i) {
        Vector p;
        box.emit(p);
        low = Vector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const Vector expectedLow(9.0f, -2.0f, -3.0f), expectedHigh(11.0f, 2.0f, 3.0f);
    EXPECT_GE(low.x, expectedLow.x);
    EXPECT_GE(low.y, expectedLow.y);
    EXPECT_GE(low.z, expectedLow.z);
    EXPECT_LE(high.x, expectedHigh.x);
    EXPECT_LE(high.y, expectedHigh.y);
    EXPECT_LE(high.z, expectedHigh.z);
    // And fills it, rather than a corner of it.
    EXPECT_LT(low.y, -1.8f);
    EXPECT_GT(high.y, 1.8f);

    // A quarter turn about z swaps the x and y extents.
    box.setRotation(Quaternion(Vector(0.0f, 0.0f, 1.0f), 1.5707963f));
    for (int i = 0; i < 200; ++i) {
        Vector p;
        box.emit(p);
        EXPECT_LE(std::abs(p.x - 10.0f), 2.0f + 1e-4f);
        EXPECT_LE(std::abs(p.y), 1.0f + 1e-4f);
    }
}

TEST(EmitterTest, PointEmitterStaysInItsBall)
{
    PointEmitter point;
    point.setRadius(2.0f);
    point.setPosition(Vector(1.0f, 0.0f, 0.0f));
    point.setOffset(Vector(0.0f, 5.0f, 0.0f));
    float farthest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        Vector p;
        point.emit(p);
        const float distance = (p - Vector(1.0f, 5.0f, 0.0f)).length();
        EXPECT_LE(distance, 2.0f + 1e-4f);
        farthest = std::max(farthest, distance);
    }
    EXPECT_GT(farthest, 1.5f);

    PointEmitter zero;
    Vector p(7.0f, 7.0f, 7.0f);
    zero.emit(p);
    EXPECT_NEAR(p.length(), 0.0f, 1e-6f);
}

TEST(EmitterTest, VertexEmitterJittersAPickedVertex)
{
    auto visual = makeVisual({0, 0, 0, 10, 0, 0, 0, 10, 0}, {});
    VertexEmitter emitter(visual.get());
    ASSERT_EQ(emitter.getPoints().size(), 3u);
    EXPECT_EQ(emitter.getPoints()[1].x, 10.0f);

    emitter.random().setState(12345);
    quarn::math::Random expected(12345);
    const float z = float(2.0 * expected.next() - 1.0);
    const float y = float(2.0 * expected.next() - 1.0);
    const float x = float(2.0 * expected.next() - 1.0);
    const std::size_t index = pickIndex(expected, 3);
    Vector p;
    emitter.emit(p);
    EXPECT_FLOAT_EQ(p.x, emitter.getPoints()[index].x + x);
    EXPECT_FLOAT_EQ(p.y, emitter.getPoints()[index].y + y);
    EXPECT_FLOAT_EQ(p.z, z);

    emitter.emitVisual(nullptr);
    EXPECT_TRUE(emitter.getPoints().empty());
    p = Vector(1.0f, 1.0f, 1.0f);
    emitter.emit(p);
    EXPECT_EQ(p.x, 0.0f);
}

TEST(EmitterTest, PickIndexUsesTheLowWordOfTheNextState)
{
    quarn::math::Random random(7);
    const std::uint64_t next = 7u * 4561u + 51349u;
    EXPECT_EQ(pickIndex(random, 5), static_cast<std::uint32_t>(next) % 5);
    EXPECT_EQ(random.getState(), next);
}

TEST(EmitterTest, CompositeEmitterDelegatesToAChild)
{
    CompositeEmitter composite;
    Vector untouched(3.0f, 3.0f, 3.0f);
    composite.emit(untouched);
    EXPECT_EQ(untouched.x, 3.0f);

    quarn::core::RefPtr<RecordingEmitter> a(new RecordingEmitter), b(new RecordingEmitter);
    composite.addEmitter(a.get());
    composite.addEmitter(b.get());
    composite.setRotation(Quaternion(Vector(0.0f, 1.0f, 0.0f), 1.0f));
    EXPECT_FLOAT_EQ(b->getRotation().y, composite.getRotation().y);

    composite.random().setState(99);
    quarn::math::Random expected(99);
    composite.setPosition(Vector(4.0f, 5.0f, 6.0f));
    for (int i = 0; i < 20; ++i) {
        const std::size_t index = pickIndex(expected, 2);
        Vector p;
        composite.emit(p);
        EXPECT_EQ(p.y, 5.0f);
        EXPECT_EQ(a->emits + b->emits, i + 1);
        EXPECT_EQ((index == 0 ? a : b)->emits > 0, true);
    }

    quarn::test::LogCapture log;
    RecordingEmitter stranger;
    composite.removeEmitter(&stranger);
    EXPECT_TRUE(log.contains(" Emitter doesnt belongs to this CompositeEmitter"));
    EXPECT_EQ(composite.getEmitters().size(), 2u);
    composite.removeEmitter(a.get());
    ASSERT_EQ(composite.getEmitters().size(), 1u);
    EXPECT_EQ(composite.getEmitters()[0].get(), b.get());
}

TEST(EmitterTest, TriangleEmitterWeighsByAreaAndSkipsBrokenTriangles)
{
    // Weights (twice the areas) 1 and 2; the third triangle names vertex 9.
    auto visual = makeVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 0, 0, 0, 1, 0}, {0, 1, 2, 1, 3, 4, 0, 9, 1});
    TriangleEmitter emitter(visual.get());
    ASSERT_EQ(emitter.getTriangles().size(), 2u);
    EXPECT_FLOAT_EQ(emitter.getTriangles()[0].areaSum, 1.0f);
    EXPECT_FLOAT_EQ(emitter.getTriangles()[1].areaSum, 3.0f);

    emitter.setPosition(Vector(0.0f, 0.0f, 5.0f));
    int inFirst = 0;
    const int total = 4000;
    for (int i = 0; i < total; ++i) {
        Vector p;
        emitter.emit(p);
        EXPECT_FLOAT_EQ(p.z, 5.0f);
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.x + 3.0f * p.y, 3.0f + 1e-4f);
        if (p.x + p.y < 1.0f)
            ++inFirst;
    }
    // The two triangles meet along x + y = 1; the first holds a third of the area.
    EXPECT_NEAR(double(inFirst) / total, 1.0 / 3.0, 0.04);

    TriangleEmitter empty(nullptr);
    Vector p(1.0f, 1.0f, 1.0f);
    empty.emit(p);
    EXPECT_EQ(p.x, 0.0f);
}

TEST(EmitterTest, TriangleEmitterReadsTheTrianglesOfStripsAndFans)
{
    // The unit square as two triangles of weight 1 each, however the index
    // buffer lists them; a line buffer has no triangles.
    struct Case
    {
        IndexBuffer::Type type;
        std::vector<std::uint16_t> indices;
        std::size_t triangles;
    };
    for (const Case& c : {Case{IndexBuffer::TRIANGLE_STRIP, {0, 1, 2, 3}, 2},
                          Case{IndexBuffer::TRIANGLE_FAN, {0, 1, 3, 2}, 2}, Case{IndexBuffer::LINE_LIST, {0, 1, 2, 3}, 0}}) {
        SCOPED_TRACE(c.type);
        auto visual = makeVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, c.indices);
        visual->getSubMeshes()[0]->getIndexBuffer()->setPrimitiveType(c.type);
        TriangleEmitter emitter(visual.get());
        ASSERT_EQ(emitter.getTriangles().size(), c.triangles);
        if (c.triangles == 0)
            continue;
        EXPECT_FLOAT_EQ(emitter.getTriangles().back().areaSum, 2.0f);
        int beyondDiagonal = 0;
        for (int i = 0; i < 400; ++i) {
            Vector p;
            emitter.emit(p);
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1.0f + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1.0f + 1e-5f);
            if (p.x + p.y > 1.0f)
                ++beyondDiagonal;
        }
        EXPECT_GT(beyondDiagonal, 100) << "both halves of the square are emitted from";
    }
}

TEST(EmitterTest, TriangleEmitterReadsTheDrawRangeOfItsIndexBuffer)
{
    // Two triangles of weight 1; a range limits the indices read, and a
    // buffer without index data (as imported meshes have) names vertices.
    struct Case
    {
        std::vector<std::uint16_t> indices;
        std::int32_t range;
        std::size_t triangles;
    };
    for (const Case& c : {Case{{0, 1, 2, 1, 4, 2}, 3, 1}, Case{{}, 6, 2}}) {
        SCOPED_TRACE(c.indices.size());
        auto visual = makeVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, c.indices);
        if (c.indices.empty()) {
            auto* noData = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC);
            visual->addSubMesh(new quarn::objects::SubMesh(noData, nullptr));
        }
        visual->getSubMeshes()[0]->getIndexBuffer()->setRange(0, c.range);
        TriangleEmitter emitter(visual.get());
        ASSERT_EQ(emitter.getTriangles().size(), c.triangles);
        EXPECT_FLOAT_EQ(emitter.getTriangles().back().areaSum, float(c.triangles));
    }
}

TEST(EmitterTest, DefaultSamplerMirrorsDrawsIntoTheTriangle)
{
    const std::vector<Vector> v = {Vector(0, 0, 0), Vector(2, 0, 0), Vector(0, 2, 0)};
    DefaultTriangleEmitterImpl sampler;
    EXPECT_FLOAT_EQ(sampler.triangleWeight(v, 0, 1, 2), 4.0f);
    DefaultTriangleEmitterImpl::random().setState(0);
    quarn::math::Random expected(0);
    for (int i = 0; i < 50; ++i) {
        float s = float(expected.next()), t = float(expected.next());
        if (s + t > 1.0f) {
            s = 1.0f - s;
            t = 1.0f - t;
        }
        const Vector p = sampler.samplePoint(v, 0, 1, 2);
        EXPECT_FLOAT_EQ(p.x, 2.0f * t);
        EXPECT_FLOAT_EQ(p.y, 2.0f * (1.0f - s - t));
    }
}

} // namespace quarn::physics::particlesystem::test
