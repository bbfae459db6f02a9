/*
 * Gives tests of generated meshes a display with buffers they can read back, plus helpers that
 * turn index and vertex data into plain values. The display is installed before a test body runs
 * and destroyed after it, so visuals belong inside the body, where they are released first. The
 * helpers read the real buffers, which means updateMeshIfDirty must have built the mesh before
 * they are called.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/displaycaps.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::objects::test {

// The recording display with plain buffers, reporting the vertex cache of
// the OpenGL back end.
class CacheReportingDisplay : public quarn::test::RecordingDisplay
{
public:
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override
    {
        return new quarn::graphics::VertexBuffer(usage);
    }
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override
    {
        return new quarn::graphics::IndexBuffer(usage);
    }
    quarn::graphics::DisplayCaps* queryCapabilities() override
    {
        auto* caps = new quarn::graphics::DisplayCaps;
        // The test that expects grid bands of six quads runs with this value, so check it when
        // changing the number.
        caps->vertexCacheBytes = 512;
        return caps;
    }
};

class PrimitiveFixture : public ::testing::Test
{
protected:
    void SetUp() override { quarn::graphics::Display::setInstance(new CacheReportingDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    static std::vector<std::uint32_t> indices(const quarn::graphics::IndexBuffer& constBuffer)
    {
        auto& buffer = const_cast<quarn::graphics::IndexBuffer&>(constBuffer);
        std::vector<std::uint32_t> out;
        // An empty buffer gives an empty list without being locked.
        if (buffer.getIndexCount() == 0)
            return out;
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < buffer.getIndexCount(); ++i)
            out.push_back(quarn::graphics::IndexBuffer::readIndex(lock.as<std::uint8_t>(), buffer.getElementSize(), i));
        return out;
    }

    // Attribute slot of vertex i as (x, y, z) or (s, t, 0).
    static quarn::math::Vector attribute(Visual& visual, std::uint32_t i, int slot, int components = 3)
    {
        quarn::graphics::VertexBuffer& buffer = *visual.getVertexBuffer();
        const quarn::graphics::VertexFormat& format = buffer.getFormat();
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        // The address is counted in bytes: with a stride of 32 and an offset of 12, the attribute
        // of vertex 4 starts at 4 * 32 + 12 = 140. The index isn't checked against the vertex
        // count.
        const auto* p = reinterpret_cast<const float*>(lock.as<std::uint8_t>() + i * format.getStride() + format.getOffset(slot));
        // With two components p[2] would lie beyond the attribute, so z is set to 0.
        return quarn::math::Vector(p[0], p[1], components == 3 ? p[2] : 0.0f, 1.0f);
    }
};

// As a macro, this makes a failure name the calling line. The argument v is evaluated once.
#define EXPECT_VEC3(v, ex, ey, ez)                                                                                     \
    do {                                                                                                               \
        const quarn::math::Vector actual_ = (v);                                                                        \
        EXPECT_NEAR(actual_.x, ex, 1e-5f);                                                                             \
        EXPECT_NEAR(actual_.y, ey, 1e-5f);                                                                             \
        EXPECT_NEAR(actual_.z, ez, 1e-5f);                                                                             \
    } while (0)

} // namespace quarn::objects::test
