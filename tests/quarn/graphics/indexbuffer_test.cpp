#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/indexiterator.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"

namespace quarn::graphics {
namespace {

using quarn::core::BufferBase;
using Type = PrimitiveTypeContainer::Type;

IndexBufferRefPtr makeIndices(Type type, const std::vector<std::uint32_t>& indices, std::uint32_t size = 2)
{
    IndexBufferRefPtr buffer = new IndexBuffer(DisplayBuffer::USAGE_STATIC);
    buffer->setPrimitiveType(type);
    buffer->setElementSize(size);
    buffer->setCount(static_cast<std::uint32_t>(indices.size()));
    IndexIterator it(*buffer, BufferBase::LOCK_WRITE);
    for (std::uint32_t i = 0; i < indices.size(); ++i)
        it.setValue(static_cast<std::int32_t>(i), indices[i]);
    return buffer;
}

std::vector<std::uint32_t> indicesOf(IndexBuffer& buffer)
{
    std::vector<std::uint32_t> result;
    for (IndexIterator it(buffer); !it.atEnd(); ++it)
        result.push_back(it.getValue());
    return result;
}

// Unit normals along z, positions along x.
VertexBufferRefPtr makeVertices(std::uint32_t count)
{
    VertexBufferRefPtr buffer = new VertexBuffer(DisplayBuffer::USAGE_STATIC);
    buffer->setFormat(VertexFormat::fromString("position(3f) normal(3f)"));
    buffer->setCount(count);
    VertexIterator it(*buffer, BufferBase::LOCK_WRITE);
    for (std::uint32_t i = 0; i < count; ++i, it.next()) {
        it.setPosition(float(i), 0, 0);
        it.setNormal(0, 0, 1);
    }
    return buffer;
}

TEST(IndexBufferTest, PrimitiveCounts)
{
    struct Case
    {
        Type type;
        std::vector<std::uint32_t> indices;
        std::uint32_t primitives;
    };
    const std::vector<std::uint32_t> seven = {0, 1, 2, 3, 4, 5, 6};
    const Case cases[] = {
        {PrimitiveTypeContainer::POINT_LIST, seven, 7},
        {PrimitiveTypeContainer::LINE_LIST, seven, 3},
        {PrimitiveTypeContainer::LINE_STRIP, seven, 6},
        {PrimitiveTypeContainer::TRIANGLE_LIST, seven, 2},
        {PrimitiveTypeContainer::TRIANGLE_STRIP, seven, 5},
        {PrimitiveTypeContainer::TRIANGLE_FAN, seven, 5},
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {0, 1, 2, 2, 3, 4}, 2},
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {0, 1}, 0},
        {PrimitiveTypeContainer::TRIANGLE_FAN, {0, 1}, 0},
        {PrimitiveTypeContainer::LINE_STRIP, {}, 0},
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {}, 0},
        {PrimitiveTypeContainer::POINT_LIST, {}, 0},
        {static_cast<Type>(3), {1, 2, 3, 4}, 4},
    };
    for (const Case& c : cases) {
        IndexBufferRefPtr buffer = makeIndices(c.type, c.indices);
        EXPECT_EQ(buffer->countPrimitives(buffer->getIndexCount()), c.primitives)
            << c.type << " of " << c.indices.size();
    }
}

TEST(IndexBufferTest, FitIndexSizeAndIndexWidths)
{
    IndexBuffer buffer(DisplayBuffer::USAGE_STATIC);
    buffer.fitIndexSize(65535);
    EXPECT_EQ(buffer.getElementSize(), 2u);
    buffer.fitIndexSize(65536);
    EXPECT_EQ(buffer.getElementSize(), 4u);
    for (std::uint32_t size : {1u, 2u, 4u}) {
        IndexBufferRefPtr b = makeIndices(PrimitiveTypeContainer::POINT_LIST, {0, 7, 200}, size);
        EXPECT_EQ(indicesOf(*b), (std::vector<std::uint32_t>{0, 7, 200}));
    }
    IndexBufferRefPtr wide = makeIndices(PrimitiveTypeContainer::POINT_LIST, {0x01020304}, 4);
    DisplayBufferLock lock(*wide, BufferBase::LOCK_READ);
    EXPECT_EQ(lock.data()[0], 0x04); // little-endian
}

std::string reportOf(IndexBuffer& indices, VertexBuffer& vertices, int expected)
{
    std::string report;
    EXPECT_EQ(indices.check(vertices, report), expected) << report;
    return report;
}

TEST(IndexBufferTest, ValidationMessages)
{
    VertexBufferRefPtr vertices = makeVertices(6);
    const std::string tail = "in vertex buffer of size 6, format: position(3f) normal(3f)";

    IndexBufferRefPtr sound = makeIndices(PrimitiveTypeContainer::TRIANGLE_LIST, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(reportOf(*sound, *vertices, IndexBuffer::VALID), "");
    EXPECT_TRUE(sound->validate(*vertices, true));

    IndexBufferRefPtr wide = makeIndices(PrimitiveTypeContainer::TRIANGLE_LIST, {0, 1, 2}, 4);
    EXPECT_EQ(reportOf(*wide, *vertices, IndexBuffer::WARNINGS), "Could use a 16bit index buffer instead of 32bit\n");
    EXPECT_TRUE(wide->validate(*vertices, true));

    IndexBufferRefPtr four = makeIndices(PrimitiveTypeContainer::TRIANGLE_LIST, {0, 1, 2, 3});
    EXPECT_EQ(reportOf(*four, *vertices, IndexBuffer::ERRORS),
              "TRIANGLE_LIST index buffer must contain multiples of 3 indices!\n" + tail);
    try {
        four->validate(*vertices, true);
        ADD_FAILURE();
    } catch (const InvalidBufferContentsException& error) {
        const std::string message = error.getMessage();
        EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
        EXPECT_EQ(message.rfind("Invalid buffer contents: ", 0), 0u);
    }
    std::stringbuf log;
    quarn::core::Logger::instance().addSink(quarn::core::Logger::LOG_ERROR, &log);
    EXPECT_FALSE(four->validate(*vertices, false));
    quarn::core::Logger::instance().removeSink(&log, quarn::core::Logger::LOG_ERROR);
    EXPECT_NE(log.str().find("multiples of 3"), std::string::npos);

    IndexBufferRefPtr lines = makeIndices(PrimitiveTypeContainer::LINE_LIST, {0, 0, 1}, 1);
    EXPECT_EQ(reportOf(*lines, *vertices, IndexBuffer::ERRORS),
              "Invalid index stride (1)\nLINE_LIST index buffer must contain multiples of 2 indices!\n"
              "Found 1 degenerate primitives in index buffer!\n" +
                  tail);

    IndexBufferRefPtr outside = makeIndices(PrimitiveTypeContainer::TRIANGLE_LIST, {0, 9, 2, 2, 2, 3});
    EXPECT_EQ(reportOf(*outside, *vertices, IndexBuffer::ERRORS),
              "Index out of range (9) at offset 1\nFound 1 degenerate primitives in index buffer!\n" + tail);

    IndexBufferRefPtr odd = makeIndices(static_cast<Type>(7), {0});
    EXPECT_EQ(reportOf(*odd, *vertices, IndexBuffer::ERRORS), "Invalid primitive type: 7\n" + tail);
}

TEST(IndexBufferTest, ValidationChecksTheVerticesUsed)
{
    VertexBufferRefPtr vertices = makeVertices(4);
    {
        VertexIterator it(*vertices, BufferBase::LOCK_READ_WRITE);
        it.next();
        it.next();
        it.setNormal(0, 0, 0);
        it.next();
        it.setPosition(INFINITY, 0, 0);
        it.setNormal(0, 2, 0);
    }
    const std::string tail = "in vertex buffer of size 4, format: position(3f) normal(3f)";
    // Vertices 0 and 1 are sound.
    IndexBufferRefPtr first = makeIndices(PrimitiveTypeContainer::LINE_STRIP, {0, 1});
    EXPECT_EQ(reportOf(*first, *vertices, IndexBuffer::VALID), "");
    IndexBufferRefPtr zero = makeIndices(PrimitiveTypeContainer::LINE_STRIP, {1, 2});
    EXPECT_EQ(reportOf(*zero, *vertices, IndexBuffer::ERRORS), "Zero normal in vertex buffer at vertex 1!\n" + tail);
    IndexBufferRefPtr last = makeIndices(PrimitiveTypeContainer::LINE_STRIP, {3});
    EXPECT_EQ(reportOf(*last, *vertices, IndexBuffer::ERRORS),
              "Invalid float value in vertex buffer at offset 72 (inf)!\n"
              "Non-unit normal in vertex buffer at vertex 0!\n" +
                  tail);
    // The range of a buffer without indices picks the vertices.
    IndexBuffer range(DisplayBuffer::USAGE_STATIC);
    range.setRange(0, 2);
    EXPECT_EQ(reportOf(range, *vertices, IndexBuffer::VALID), "");
    range.setRange(1, 2);
    EXPECT_NE(reportOf(range, *vertices, IndexBuffer::ERRORS).find("Zero normal"), std::string::npos);
    // Without indices, a range without a count names no vertex at all.
    range.setRange(1, -1);
    EXPECT_EQ(reportOf(range, *vertices, IndexBuffer::VALID), "");

    // Attribute by attribute: a later vertex's bad position is reported
    // before an earlier vertex's bad normal.
    VertexBufferRefPtr two = makeVertices(2);
    {
        VertexIterator it(*two, BufferBase::LOCK_READ_WRITE);
        it.setNormal(NAN, 0, 0);
        it.next();
        it.setPosition(0, -INFINITY, 0);
    }
    IndexBufferRefPtr both = makeIndices(PrimitiveTypeContainer::LINE_STRIP, {0, 1});
    EXPECT_EQ(reportOf(*both, *two, IndexBuffer::ERRORS),
              "Invalid float value in vertex buffer at offset 28 (-inf)!\n"
              "in vertex buffer of size 2, format: position(3f) normal(3f)");

    VertexBuffer unformatted(DisplayBuffer::USAGE_STATIC);
    EXPECT_EQ(reportOf(*first, unformatted, IndexBuffer::ERRORS),
              "Invalid vertex format: \nin vertex buffer of size 0, format: ");
}

TEST(IndexBufferTest, LoadedIndicesPastTheVerticesAreRefused)
{
    VertexBufferRefPtr vertices = makeVertices(3);
    IndexBufferRefPtr indices = makeIndices(PrimitiveTypeContainer::TRIANGLE_LIST, {0, 1, 2, 2, 1, 3});
    try {
        indices->requireIndicesInRange(*vertices);
        ADD_FAILURE();
    } catch (const InvalidBufferContentsException& error) {
        EXPECT_EQ(error.getMessage(),
                  "Invalid buffer contents: Index out of range (3) at offset 5 in vertex buffer of size 3");
    }
    EXPECT_FALSE(indices->isLocked());
    // Only the range that is drawn counts.
    indices->setRange(0, 3);
    EXPECT_NO_THROW(indices->requireIndicesInRange(*vertices));
    // No vertices at all: any index would read past them.
    VertexBuffer none(DisplayBuffer::USAGE_STATIC);
    EXPECT_THROW(indices->requireIndicesInRange(none), InvalidBufferContentsException);
}

TEST(IndexBufferTest, Concatenation)
{
    struct Case
    {
        Type type;
        std::vector<std::uint32_t> first;
        std::vector<std::uint32_t> second;
        std::vector<std::uint32_t> joined;
    };
    const Case cases[] = {
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {0, 1, 2}, {3, 4, 5}, {0, 1, 2, 2, 3, 3, 4, 5}},
        {PrimitiveTypeContainer::TRIANGLE_LIST, {0, 1, 2}, {3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {}, {3, 4, 5}, {3, 4, 5}},
        {PrimitiveTypeContainer::LINE_LIST, {0, 1}, {2, 3}, {}},
    };
    for (const Case& c : cases) {
        IndexBufferRefPtr first = makeIndices(c.type, c.first);
        IndexBufferRefPtr second = makeIndices(PrimitiveTypeContainer::POINT_LIST, c.second);
        IndexBuffer target(DisplayBuffer::USAGE_STATIC);
        IndexBuffer::concatenate(*first, *second, target);
        EXPECT_EQ(target.getPrimitiveType(), c.type);
        EXPECT_EQ(indicesOf(target), c.joined) << c.type;
    }
    // Sources of different index sizes meet in the wider one.
    IndexBufferRefPtr narrow = makeIndices(PrimitiveTypeContainer::TRIANGLE_LIST, {0, 1, 2});
    IndexBufferRefPtr wide = makeIndices(PrimitiveTypeContainer::TRIANGLE_LIST, {70000, 3, 4}, 4);
    IndexBuffer target(DisplayBuffer::USAGE_STATIC);
    IndexBuffer::concatenate(*narrow, *wide, target);
    EXPECT_EQ(target.getElementSize(), 4u);
    EXPECT_EQ(indicesOf(target), (std::vector<std::uint32_t>{0, 1, 2, 70000, 3, 4}));
}

std::vector<std::array<std::uint32_t, 3>> trianglesOf(IndexBuffer& buffer)
{
    std::vector<std::array<std::uint32_t, 3>> result;
    PrimitiveIterator it(buffer);
    while (!it.atEnd()) {
        std::array<std::uint32_t, 3> t{};
        it.next(t.data());
        if (it.atEnd())
            break;
        result.push_back(t);
        it.advance();
    }
    return result;
}

TEST(IndexBufferTest, PrimitiveIteratorWalksTriangles)
{
    using Triangles = std::vector<std::array<std::uint32_t, 3>>;
    struct Case
    {
        Type type;
        std::vector<std::uint32_t> indices;
        Triangles triangles;
    };
    const Case cases[] = {
        {PrimitiveTypeContainer::TRIANGLE_LIST, {0, 0, 1, 2, 3, 4}, {{2, 3, 4}}},
        // The trailing partial triangle is never read.
        {PrimitiveTypeContainer::TRIANGLE_LIST, {0, 1, 2, 3, 4, 5, 6}, {{0, 1, 2}, {3, 4, 5}}},
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {0, 1, 2, 3, 4}, {{0, 1, 2}, {3, 2, 1}, {2, 3, 4}}},
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {0, 1, 2, 2, 3, 4}, {{0, 1, 2}, {4, 3, 2}}},
        // The last triangle is degenerate: the walk ends there.
        {PrimitiveTypeContainer::TRIANGLE_STRIP, {0, 1, 2, 2}, {{0, 1, 2}}},
        {PrimitiveTypeContainer::TRIANGLE_FAN, {0, 1, 2, 3, 4}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        {PrimitiveTypeContainer::TRIANGLE_FAN, {0, 1}, {}},
        {PrimitiveTypeContainer::TRIANGLE_LIST, {}, {}},
    };
    for (const Case& c : cases) {
        IndexBufferRefPtr buffer = makeIndices(c.type, c.indices);
        EXPECT_EQ(trianglesOf(*buffer), c.triangles) << c.type << " of " << c.indices.size();
    }
    IndexBufferRefPtr lines = makeIndices(PrimitiveTypeContainer::LINE_LIST, {0, 1});
    PrimitiveIterator it(*lines);
    std::uint32_t untouched[3] = {7, 7, 7};
    it.next(untouched);
    EXPECT_EQ(untouched[0], 7u);
}

TEST(IndexBufferTest, SequentialTriangles)
{
    std::uint32_t t[3] = {9, 9, 9};
    sequentialTriangle(PrimitiveTypeContainer::TRIANGLE_LIST, 2, false, t);
    EXPECT_EQ((std::array<std::uint32_t, 3>{t[0], t[1], t[2]}), (std::array<std::uint32_t, 3>{6, 7, 8}));
    sequentialTriangle(PrimitiveTypeContainer::TRIANGLE_STRIP, 1, true, t);
    EXPECT_EQ((std::array<std::uint32_t, 3>{t[0], t[1], t[2]}), (std::array<std::uint32_t, 3>{3, 2, 1}));
    sequentialTriangle(PrimitiveTypeContainer::TRIANGLE_FAN, 1, false, t);
    EXPECT_EQ((std::array<std::uint32_t, 3>{t[0], t[1], t[2]}), (std::array<std::uint32_t, 3>{0, 2, 3}));
    sequentialTriangle(PrimitiveTypeContainer::POINT_LIST, 5, false, t);
    EXPECT_EQ(t[0], 0u);
}

TEST(IndexBufferTest, CompileRangeListenersAndDump)
{
    IndexBufferRefPtr buffer = makeIndices(PrimitiveTypeContainer::TRIANGLE_STRIP, {5, 3, 9, 4});
    buffer->setRange(1, -1);
    buffer->compile(nullptr);
    EXPECT_EQ(buffer->getMinIndex(), 3u);
    EXPECT_EQ(buffer->getMaxIndex(), 9u);
    buffer->uncompile();
    EXPECT_EQ(buffer->getMaxIndex(), 0u);

    struct Counter : DisplayBufferListener
    {
        void bufferChanged(DisplayBuffer*) override { ++changes; }
        int changes = 0;
    } counter;
    buffer->addListener(&counter);
    buffer->setRange(1, -1);
    EXPECT_EQ(counter.changes, 0);
    buffer->setRange(0, 2);
    { IndexIterator writing(*buffer, BufferBase::LOCK_READ_WRITE); }
    EXPECT_EQ(counter.changes, 2);
    buffer->removeListener(&counter);

    std::ostringstream out;
    out << *buffer;
    EXPECT_EQ(out.str(), "type = trianglestrip\nindices = 4\nstride = 2\nprimitives = 2\nminimum = 3\n"
                         "maximum = 9\nstart = 0\ncount = 2\n0: 5\n1: 3\n2: 9\n3: 4\n");
}

} // namespace
} // namespace quarn::graphics
