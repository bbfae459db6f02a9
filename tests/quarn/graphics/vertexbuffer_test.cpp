/*
 * Checks vertex buffers by filling them through iterators and then reading the raw bytes back at
 * offsets worked out from the format. makeBuffer builds a small buffer of a given format, and
 * floatsAt reads three floats of one vertex under a lock of its own. An iterator or lock keeps the
 * buffer locked until its scope ends, so writes sit in inner blocks and the bytes, stale flags and
 * listener counts are looked at after the block closes. Expected offsets add up attribute sizes:
 * 3f takes 12 bytes, 2f takes 8 and 4ub takes 4.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"

namespace quarn::graphics {
namespace {

using quarn::core::BufferBase;

// Tests add it after makeBuffer has filled the buffer, so the filling is not counted. It lives on
// the test's stack and has to be removed from the buffer before it goes out of scope.
struct Counter : DisplayBufferListener
{
    void bufferChanged(DisplayBuffer*) override { ++changes; }
    int changes = 0;
};

// A buffer of the format with the positions given.
VertexBufferRefPtr makeBuffer(const char* format, const std::vector<std::array<float, 3>>& positions)
{
    VertexBufferRefPtr buffer = new VertexBuffer(DisplayBuffer::USAGE_STATIC);
    buffer->setFormat(VertexFormat::fromString(format));
    buffer->setCount(static_cast<std::uint32_t>(positions.size()));
    // This write lock lasts until the function returns, so callers get an unlocked buffer whose
    // bounds are still stale.
    VertexIterator it(*buffer, BufferBase::LOCK_WRITE);
    for (const auto& p : positions) {
        std::memset(it.getPosition(), 0, buffer->getElementSize());
        it.setPosition(p[0], p[1], p[2]);
        it.next();
    }
    return buffer;
}

// The address is vertex times stride plus offset. All 12 bytes from there must lie inside the
// buffer, since nothing here checks the range.
std::array<float, 3> floatsAt(VertexBuffer& buffer, std::uint32_t vertex, std::uint32_t offset)
{
    DisplayBufferLock lock(buffer, BufferBase::LOCK_READ);
    std::array<float, 3> v;
    std::memcpy(v.data(), lock.data() + vertex * buffer.getElementSize() + offset, sizeof v);
    return v;
}

TEST(VertexBufferTest, ConversionKeepsEveryAttributeBothFormatsHave)
{
    VertexBufferRefPtr buffer = makeBuffer("position(3f) color(4ub)", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    {
        VertexIterator it(*buffer, BufferBase::LOCK_READ_WRITE);
        for (float c : {0.25f, 0.5f, 0.75f}) {
            it.setColor(c, 0, 1, 1);
            it.next();
        }
    }
    // Added, reordered and dropped attributes in one change.
    buffer->setFormat(VertexFormat::fromString("normal(3f) color(4ub) position(3f)"));
    // The new layout is normal at 0, colour at 12 and position at 16, which gives the stride of
    // 28. The normal is new and must read as zeros, while positions follow 1 + 3v: vertex 2 starts
    // with 7.
    EXPECT_EQ(buffer->getVertexCount(), 3u);
    EXPECT_EQ(buffer->getElementSize(), 28u);
    for (std::uint32_t v = 0; v < 3; ++v) {
        const auto p = floatsAt(*buffer, v, 16);
        EXPECT_EQ(p[0], 1.0f + 3 * v);
        EXPECT_EQ(p[2], 3.0f + 3 * v);
        EXPECT_EQ(floatsAt(*buffer, v, 0), (std::array<float, 3>{0, 0, 0}));
    }
    {
        DisplayBufferLock lock(*buffer, BufferBase::LOCK_READ);
        // Byte 28 + 12 is the red of vertex 1, written as 0.5 and stored as 128. Byte 28 + 15 is
        // its alpha.
        EXPECT_EQ(lock.data()[28 + 12], 128);
        EXPECT_EQ(lock.data()[28 + 15], 255);
    }
    buffer->setFormat(VertexFormat::fromString("position(3f)"));
    EXPECT_EQ(floatsAt(*buffer, 2, 0), (std::array<float, 3>{7, 8, 9}));
}

TEST(VertexBufferTest, EqualFormatChangesNothing)
{
    VertexBufferRefPtr buffer = makeBuffer("position(3f)", {{1, 2, 3}});
    Counter counter;
    buffer->addListener(&counter);
    buffer->setFormat(VertexFormat::fromString("position(3f)"));
    // Setting an equal format must neither notify listeners nor touch the bytes.
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(floatsAt(*buffer, 0, 0), (std::array<float, 3>{1, 2, 3}));
    buffer->removeListener(&counter);
}

TEST(VertexBufferTest, BoundingBoxAndSphere)
{
    VertexBufferRefPtr buffer = makeBuffer("position(3f)", {{0, 0, 0}, {2, 0, 0}});
    EXPECT_TRUE(buffer->isBoxStale());
    buffer->updateBounds();
    EXPECT_FALSE(buffer->isBoxStale());
    EXPECT_EQ(buffer->getBoxMin().x, 0.0f);
    EXPECT_EQ(buffer->getBoxMax().x, 2.0f);
    EXPECT_EQ(buffer->getCenter().x, 1.0f);
    // Half of the box's length is 1, and the sphere is padded by 0.00001 on top of that.
    EXPECT_FLOAT_EQ(buffer->getRadius(), 1.00001f);

    VertexBufferRefPtr skewed = makeBuffer("position(3f) normal(3f)", {{-1, 4, 2}, {3, -2, 0}, {1, 1, 8}});
    // compile brings the bounds up to date as well, here with a null argument.
    skewed->compile(nullptr);
    EXPECT_EQ(skewed->getBoxMin().y, -2.0f);
    EXPECT_EQ(skewed->getBoxMax().z, 8.0f);
    EXPECT_FLOAT_EQ(skewed->getCenter().z, 4.0f);
    // The box runs from -1, -2, 0 to 3, 4, 8, so its centre is 1, 1, 4. The farthest position is
    // 3, -2, 0, which differs by 2, 3 and 4: the root of 29, plus the padding.
    EXPECT_FLOAT_EQ(skewed->getRadius(), std::sqrt(4.0f + 9.0f + 16.0f) + 1e-5f);

    // A non-finite position makes the sphere as large as it gets.
    VertexBufferRefPtr broken = makeBuffer("position(3f)", {{0, 0, 0}, {NAN, 0, 0}});
    broken->updateBounds();
    EXPECT_FLOAT_EQ(broken->getRadius(), std::sqrt(FLT_MAX));

    VertexBuffer empty(DisplayBuffer::USAGE_STATIC);
    empty.setFormat(VertexFormat::fromString("position(3f)"));
    empty.setCount(0);
    empty.updateBounds();
    // With no vertices the radius is exactly 0, without the padding, and the box corner still has
    // a w of 1.
    EXPECT_EQ(empty.getRadius(), 0.0f);
    EXPECT_EQ(empty.getBoxMax().w, 1.0f);
}

TEST(VertexBufferTest, WritingLockMarksBoundsStaleAndNotifies)
{
    VertexBufferRefPtr buffer = makeBuffer("position(3f)", {{0, 0, 0}});
    buffer->updateBounds();
    Counter counter;
    buffer->addListener(&counter);
    { VertexIterator reading(*buffer); }
    // A reading iterator leaves the bounds fresh and the listener uncalled.
    EXPECT_FALSE(buffer->isSphereStale());
    EXPECT_EQ(counter.changes, 0);
    {
        VertexIterator writing(*buffer, BufferBase::LOCK_WRITE);
        writing.setPosition(5, 0, 0);
    }
    EXPECT_TRUE(buffer->isSphereStale());
    EXPECT_TRUE(buffer->isBoxStale());
    // The notification belongs to the lock, so it is checked after the writing iterator's block
    // has closed.
    EXPECT_EQ(counter.changes, 1);
    buffer->updateBounds();
    EXPECT_EQ(buffer->getCenter().x, 5.0f);
    buffer->removeListener(&counter);
}

TEST(VertexBufferTest, SettersWriteOnlyAttributesTheFormatHas)
{
    // Positions only: no normal, colour or texture slot to write into.
    VertexBufferRefPtr buffer = makeBuffer("position(3f)", {{1, 2, 3}, {4, 5, 6}});
    {
        VertexIterator it(*buffer, BufferBase::LOCK_READ_WRITE);
        it.setNormal(9, 9, 9);
        it.setColor(1, 1, 1, 1);
        it.setTextureCoord(0, 9, 9);
        // Set 12 lies beyond the eight texture sets, and the call must still be harmless to the
        // vertex bytes.
        it.setTextureCoord(12, 9, 9);
        it.next();
        it.next();
        // Past the last vertex nothing is written.
        it.setPosition(9, 9, 9);
    }
    EXPECT_EQ(floatsAt(*buffer, 0, 0), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(floatsAt(*buffer, 1, 0), (std::array<float, 3>{4, 5, 6}));

    // A two-float position takes two floats, not three.
    VertexBufferRefPtr flat = makeBuffer("position(2f) texcoord1(2f)", {{1, 2, 3}});
    {
        // The format has texture set 1 but no set 0, so the write below finds no slot.
        VertexIterator it(*flat, BufferBase::LOCK_READ_WRITE);
        it.setTextureCoord(0, 7, 7);
    }
    const auto p = floatsAt(*flat, 0, 0);
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p[1], 2.0f);
    // Offset 8 is the first float of texcoord1. A third position float would show up here as 3, a
    // misplaced texture write as 7.
    EXPECT_EQ(p[2], 0.0f);
}

TEST(VertexBufferTest, ColorBytes)
{
    // Values outside 0 to 1 are clamped. Plain truncation of c * 255 would turn 0.5 into 127 and
    // 0.25 into 63, so these two cases pin the rounding.
    const std::pair<float, int> cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.5f, 128}, {1.0f, 255},
                                           {0.999f, 255}, {0.0f, 0}, {0.25f, 64}};
    for (const auto& [c, byte] : cases)
        EXPECT_EQ(VertexIterator::colorByte(c), byte) << c;
}

TEST(VertexBufferTest, CopyAndCloneKeepFormatBytesAndBounds)
{
    VertexBufferRefPtr buffer = makeBuffer("position(3f) texcoord0(2f)", {{1, 2, 3}, {-1, 0, 0}});
    buffer->setPrimitiveType(PrimitiveTypeContainer::LINE_LIST);
    buffer->updateBounds();
    NullVertexBuffer null(DisplayBuffer::USAGE_DYNAMIC);
    null.copy(*buffer);
    EXPECT_EQ(null.getFormat(), buffer->getFormat());
    // copy takes format, bytes and bounds but leaves the primitive type alone, so LINE_LIST does
    // not carry over.
    EXPECT_EQ(null.getPrimitiveType(), PrimitiveTypeContainer::TRIANGLE_LIST);
    EXPECT_FALSE(null.isSphereStale());
    EXPECT_EQ(null.getRadius(), buffer->getRadius());
    VertexBufferRefPtr clone = null.clone();
    // typeid compares the exact dynamic type: cloning a null buffer must give a plain
    // VertexBuffer, not another null one.
    EXPECT_EQ(typeid(*clone), typeid(VertexBuffer));
    EXPECT_EQ(floatsAt(*clone, 0, 0), (std::array<float, 3>{1, 2, 3}));
}

TEST(VertexBufferTest, CopyAttributesFillsMissingWithZeros)
{
    VertexBufferRefPtr source = makeBuffer("position(3f) normal(3f)", {{1, 2, 3}, {4, 5, 6}});
    VertexBufferRefPtr target = makeBuffer("texcoord0(2f) position(3f)", {{9, 9, 9}});
    {
        VertexIterator in(*source);
        VertexIterator out(*target, BufferBase::LOCK_READ_WRITE);
        out.setTextureCoord(0, 7, 7);
        // The last argument picks the source vertex. Here vertex 1 (4, 5, 6) goes to vertex 0 of
        // the target.
        VertexBuffer::copyAttributes(out, in, 1);
    }
    EXPECT_EQ(floatsAt(*target, 0, 8), (std::array<float, 3>{4, 5, 6}));
    // The source has no texture coordinates, so the 7 written above must be overwritten with 0,
    // not kept.
    EXPECT_EQ(floatsAt(*target, 0, 0)[0], 0.0f);
}

TEST(VertexBufferTest, DumpListsBoundsAndAttributes)
{
    VertexBufferRefPtr buffer = makeBuffer("position(3f) normal(3f) color(4ub)", {{0, 0, 0}, {2, 0, 0}});
    {
        VertexIterator it(*buffer, BufferBase::LOCK_READ_WRITE);
        it.setNormal(0, 0, 1);
        it.setColor(1, 0, 0, 1);
    }
    std::ostringstream out;
    // The bounds are stale at this point, so printing has to compute them first.
    out << *buffer;
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find("pos: 0, 0, 0")),
              "Bounding sphere: center = 1, 0, 0, radius = 1.00001\n"
              "Bounding box: 0, 0, 0 --> 2, 0, 0\n"
              "vertices = 2\n"
              "format = position(3f) normal(3f) color(4ub)\n"
              "stride = 28\n");
    EXPECT_NE(text.find("pos: 0, 0, 0\nnor: 0, 0, 1\ncolor: 255, 0, 0, 255\n"), std::string::npos);
}

TEST(DisplayBufferLockTest, ReleasesOnlyAStillLockedBuffer)
{
    VertexBufferRefPtr buffer = makeBuffer("position(3f)", {{0, 0, 0}});
    {
        DisplayBufferLock lock(*buffer, BufferBase::LOCK_READ);
        EXPECT_EQ(buffer->getLockState(), 4);
        // Unlocks behind the back of the lock object, which still believes it holds the buffer.
        // The iterator then takes a new lock.
        buffer->unlock();
        VertexIterator other(*buffer);
        lock.release();
        EXPECT_EQ(lock.data(), nullptr);
        // The iterator's lock was the one left, and release took it.
        EXPECT_FALSE(buffer->isLocked());
    }
    // The iterator's destructor found the buffer already unlocked and had to leave it so.
    EXPECT_FALSE(buffer->isLocked());
}

} // namespace
} // namespace quarn::graphics
