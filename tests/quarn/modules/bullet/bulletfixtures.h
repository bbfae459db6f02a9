/*
 * Shared ground for the Bullet tests: a display that keeps its buffers in memory, visuals built
 * from plain lists of positions and indices, and a fixture that owns a BulletSpace and steps it.
 * The display is installed before the first test runs, because a visual needs it to create its
 * buffers. The mesh helpers return visuals whose buffers are already filled, ready to be made into
 * shapes.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/modules/bullet/bulletbody.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/visual.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::bullet::test {

using quarn::core::RefPtr;
using quarn::math::Vector;

// A display without a device whose buffers live in memory, so visuals can
// build their meshes.
using BufferDisplay = quarn::test::BufferDisplay<>;

class BufferDisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { quarn::graphics::Display::setInstance(new BufferDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }
};

// The initialiser registers the environment before main starts the tests. Being inline, the
// variable is one object however many test sources include this header, so the display is set up
// once. GoogleTest takes ownership of the environment.
inline ::testing::Environment* const bufferDisplayEnvironment =
    ::testing::AddGlobalTestEnvironment(new BufferDisplayEnvironment);

// Positions and indices given as they are, sound or not.
class MeshVisual : public quarn::objects::Visual
{
public:
    MeshVisual(std::vector<float> positions, std::vector<std::uint32_t> indices,
               quarn::graphics::IndexBuffer::Type type = quarn::graphics::IndexBuffer::TRIANGLE_LIST,
               std::uint32_t indexSize = 4)
        : m_positions(std::move(positions)), m_indices(std::move(indices)), m_type(type), m_indexSize(indexSize)
    {
    }
    // Writes all positions into the vertex buffer and all indices into a single submesh. Indices
    // are not checked against the vertex count, which lets tests pass broken meshes.
    void updateMesh() override
    {
        using quarn::graphics::DisplayBuffer;
        using quarn::graphics::DisplayBufferLock;
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        vertices->setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION);
        // Positions must come in threes: the count is rounded down, while the copy below writes
        // each float.
        vertices->setCount(std::uint32_t(m_positions.size() / 3));
        if (!m_positions.empty()) {
            // The lock ends with this block, before the index buffer is touched.
            DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::copy(m_positions.begin(), m_positions.end(), lock.as<float>());
        }
        // Without this a second update would add another submesh and repeat the triangles.
        clearSubMeshes();
        auto* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setPrimitiveType(m_type);
        indices->setElementSize(m_indexSize);
        indices->setCount(std::uint32_t(m_indices.size()));
        if (!m_indices.empty()) {
            DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
            // Indices are written one by one because the element size in the buffer can differ
            // from the 4 bytes of the source.
            for (std::size_t i = 0; i < m_indices.size(); ++i)
                quarn::graphics::IndexBuffer::writeIndex(lock.data(), m_indexSize, std::uint32_t(i), m_indices[i]);
        }
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new MeshVisual(*this); }

private:
    std::vector<float> m_positions;
    std::vector<std::uint32_t> m_indices;
    quarn::graphics::IndexBuffer::Type m_type;
    std::uint32_t m_indexSize;
};

// A box of the given half extents around the origin as 12 triangles.
inline RefPtr<MeshVisual> boxMesh(float hx, float hy, float hz)
{
    std::vector<float> p;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y and bit 2 for z. Corner 5 is
    // therefore (hx, -hy, hz).
    for (int i = 0; i < 8; ++i) {
        p.push_back(i & 1 ? hx : -hx);
        p.push_back(i & 2 ? hy : -hy);
        p.push_back(i & 4 ? hz : -hz);
    }
    // Two triangles per side, counter-clockwise seen from outside; 0 2 1 and 1 2 3 form the side
    // at -hz. The order must fit the corner numbering above.
    const std::vector<std::uint32_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    RefPtr<MeshVisual> visual = new MeshVisual(p, faces);
    visual->updateMeshIfDirty();
    return visual;
}

// A flat square of quads at height 0, cells × cells quads wide.
inline RefPtr<MeshVisual> floorMesh(float half, int cells)
{
    std::vector<float> p;
    std::vector<std::uint32_t> indices;
    const float step = 2.0f * half / float(cells);
    // Both loops include the last value, as n cells need n + 1 vertices in a row.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            p.push_back(-half + step * float(x));
            p.push_back(0.0f);
            p.push_back(-half + step * float(z));
        }
    // Vertices lie row by row along x. With 4 cells a row has 5 of them, so x = 1, z = 2 is vertex
    // 11.
    const auto at = [cells](int x, int z) { return std::uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Both triangles of a quad are ordered so that their normals point up.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            indices.insert(indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    RefPtr<MeshVisual> visual = new MeshVisual(p, indices);
    visual->updateMeshIfDirty();
    return visual;
}

class BulletFixture : public ::testing::Test
{
protected:
    RefPtr<BulletSpace> space = new BulletSpace;

    // A static floor whose top is at height 0.
    RefPtr<BulletBody> addFloor()
    {
        RefPtr<BulletBody> body = static_cast<BulletBody*>(space->createBody());
        RefPtr<MeshVisual> floor = floorMesh(50.0f, 4);
        body->createMeshShape(floor.get());
        body->build();
        space->addBody(body.get());
        return body;
    }

    RefPtr<BulletBody> addBox(const Vector& at, float half = 0.5f, bool dynamic = true)
    {
        RefPtr<BulletBody> body = static_cast<BulletBody*>(space->createBody());
        body->createBoxShape(Vector(half, half, half, 0.0f));
        body->setDynamic(dynamic);
        // Dynamic flag and mass come before build, which creates the object from them, and the
        // position after it, because without an object it would be lost.
        body->setMass(1.0f);
        body->build();
        body->setPosition(at);
        space->addBody(body.get());
        return body;
    }

    // Steps the space until the given time has passed. The clock in m_time carries on over several
    // calls, so the space sees time that only moves forward.
    void run(double seconds, double step = 1.0 / 60.0)
    {
        for (double t = 0.0; t < seconds; t += step)
            space->simulate(m_time += step, step);
    }

    double m_time = 0.0;
};

} // namespace quarn::bullet::test
