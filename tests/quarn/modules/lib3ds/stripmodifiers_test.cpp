/*
 * Runs three triangle strip modifiers over indexed meshes and compares what is drawn before and
 * after. Index buffers are decoded into a multiset of triangles that ignores which corner comes
 * first but keeps the winding, so a list and the strips made from it compare directly. A table
 * then sets out which sources each modifier converts and which it leaves alone, and the last test
 * calls the strip generator itself to pin its grouping and ownership. The modifiers change a mesh
 * in place, so a fresh mesh is built for each run.
 */
#include "quarn/modules/lib3ds/stripmodifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "quarn/modules/lib3ds/nvtristrip.h"
#include "tests/quarn/modules/mesh/meshgeometry.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::lib3ds::test {
namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexFormat;
using Tri = std::array<std::uint32_t, 3>;

// Rotates the smallest index to the front, which keeps the cyclic order and so the winding: {5, 2,
// 9} becomes {2, 9, 5}, while the mirrored {9, 2, 5} becomes {2, 5, 9} and stays distinct.
Tri canonical(Tri t)
{
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

class StripModifiersTest : public quarn::visuals::test::MeshFixture
{
protected:
    // The non-degenerate triangles a visual draws, with their windings.
    static std::multiset<Tri> drawn(quarn::objects::Visual& visual)
    {
        // Triangles of all submeshes go into one set, so splitting a mesh into several strips
        // makes no difference; being a multiset, it still notices a triangle drawn twice.
        std::multiset<Tri> out;
        for (const auto& subMesh : visual.getSubMeshes()) {
            const std::vector<std::uint32_t> values = indices(*subMesh->getIndexBuffer());
            const bool strip = subMesh->getIndexBuffer()->getPrimitiveType() == IndexBuffer::TRIANGLE_STRIP;
            // The bound is k + 2 < size because size - 2 would wrap around for a buffer of fewer
            // than two indices.
            for (std::size_t k = 0; k + 2 < values.size(); k += strip ? 1 : 3) {
                Tri t = {values[k], values[k + 1], values[k + 2]};
                if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
                    continue;
                // Winding alternates with the position in the strip, degenerate triangles
                // included, hence the test on k and not on a count of kept triangles. Strip 0 1 2
                // 3 gives {0, 1, 2} and, at k = 1, {1, 2, 3} swapped to {2, 1, 3}.
                if (strip && (k & 1))
                    std::swap(t[0], t[1]);
                out.insert(canonical(t));
            }
        }
        return out;
    }

    static quarn::objects::MeshRefPtr sphere(IndexBuffer::Type type = IndexBuffer::TRIANGLE_LIST, std::uint32_t size = 2)
    {
        const auto g = quarn::mesh::test::Geometry::noisySphere(2, 0.0f, 1);
        std::vector<std::uint32_t> list;
        for (const auto& t : g.triangles)
            list.insert(list.end(), t.begin(), t.end());
        // The positions stay zero: these tests compare indices, so only the vertex count has to
        // fit them.
        std::vector<float> floats(g.positions.size() * 3, 0.0f);
        quarn::objects::MeshRefPtr mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), floats, {});
        mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices(list, type, size).get(), nullptr));
        return mesh;
    }
};

// WHICH_COUNT bounds the loops and sizes the expectation arrays, so it has to stay last.
enum Which { WHICH_KIT, WHICH_STRIPER, WHICH_TRISTRIPPER, WHICH_COUNT };

quarn::visuals::TopologyModifierRefPtr modifier(int which)
{
    if (which == WHICH_KIT)
        return new NvTriStripModifier;
    if (which == WHICH_STRIPER)
        return new StriperModifier;
    return new TriStripperModifier;
}

TEST_F(StripModifiersTest, StripsKeepEveryTriangleAndItsWinding)
{
    for (int which = 0; which < WHICH_COUNT; ++which) {
        quarn::objects::MeshRefPtr mesh = sphere();
        const std::multiset<Tri> before = drawn(*mesh);
        modifier(which)->apply(*mesh);
        EXPECT_EQ(drawn(*mesh), before) << which;
        // Asserted, not expected, because the next line indexes the first submesh.
        ASSERT_FALSE(mesh->getSubMeshes().empty());
        EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getPrimitiveType(), IndexBuffer::TRIANGLE_STRIP);
        if (which == WHICH_KIT) {
            // One stitched strip, and a list only for leftovers.
            EXPECT_LE(mesh->getSubMeshes().size(), 2u);
        } else if (which == WHICH_STRIPER) {
            ASSERT_EQ(mesh->getSubMeshes().size(), 1u);
            EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getElementSize(), 2u);
        } else {
            // The limit of ten indices holds for strips only; triangles left over as a list may
            // need more.
            for (const auto& subMesh : mesh->getSubMeshes())
                if (subMesh->getIndexBuffer()->getPrimitiveType() == IndexBuffer::TRIANGLE_STRIP) {
                    EXPECT_LE(subMesh->getIndexBuffer()->getIndexCount(), 10u);
                }
        }
    }
}

TEST_F(StripModifiersTest, DeclinedSourcesStayAsTheyWere)
{
    // An empty list stands for the sphere; the flags in changes follow the order of Which.
    const struct {
        const char* name;
        std::vector<std::uint32_t> list;
        IndexBuffer::Type type;
        std::uint32_t size;
        std::array<bool, WHICH_COUNT> changes;
    } cases[] = {
        {"strip", {}, IndexBuffer::TRIANGLE_STRIP, 2, {false, false, false}},
        {"32-bit list", {}, IndexBuffer::TRIANGLE_LIST, 4, {false, true, true}},
        {"edge of three triangles", {0, 1, 2, 1, 0, 3, 0, 1, 4}, IndexBuffer::TRIANGLE_LIST, 2, {true, false, true}},
        {"index past 16 bits", {0, 1, 2, 2, 1, 70000}, IndexBuffer::TRIANGLE_LIST, 4, {false, false, true}},
    };
    for (const auto& c : cases) {
        for (int which = 0; which < WHICH_COUNT; ++which) {
            quarn::objects::MeshRefPtr mesh = sphere(c.type, c.size);
            if (!c.list.empty()) {
                mesh->clearSubMeshes();
                mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices(c.list, c.type, c.size).get(), nullptr));
            }
            IndexBuffer* source = mesh->getSubMeshes()[0]->getIndexBuffer();
            modifier(which)->apply(*mesh);
            // The size is checked first, so an emptied mesh is not indexed. What counts as
            // unchanged is the same buffer object, not equal contents.
            const bool changed = mesh->getSubMeshes().size() != 1 || mesh->getSubMeshes()[0]->getIndexBuffer() != source;
            EXPECT_EQ(changed, c.changes[which]) << c.name << " " << which;
        }
    }
}

TEST_F(StripModifiersTest, TooShortListsDisappearUnderTheTriangleStripper)
{
    // Two indices cannot form a triangle, so no submesh is left over.
    quarn::objects::MeshRefPtr mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), std::vector<float>(9, 0.0f), {{0, 1}});
    modifier(WHICH_TRISTRIPPER)->apply(*mesh);
    EXPECT_TRUE(mesh->getSubMeshes().empty());
}

TEST(NvTriStripTest, StitchedStripsJoinIntoOneGroupThatTheCallerFrees)
{
    // Two quads apart: two strips, stitched into one.
    const std::uint16_t list[] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    nvtristrip::PrimitiveGroup* groups = nullptr;
    std::uint16_t count = 0;
    ASSERT_TRUE(nvtristrip::generateStrips(list, 12, &groups, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(groups[0].type, nvtristrip::PT_STRIP);
    // Each quad needs a strip of four indices, and joining the two takes at least two repeated
    // ones.
    EXPECT_GE(groups[0].numIndices, 8u + 2u);
    delete[] groups;
    // After the delete the pointer is stale; a failed call has to reset it to null.
    EXPECT_FALSE(nvtristrip::generateStrips(list, 2, &groups, &count));
    EXPECT_EQ(groups, nullptr);
}

} // namespace
} // namespace quarn::lib3ds::test
