#include "quarn/visuals/geometry/meshcleaner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/visuals/geometry/face.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::visuals::test {
namespace {

using quarn::visuals::geometry::MeshCleaner;

class MeshCleanerTest : public MeshFixture
{
protected:
    // 0-2 a good triangle, 3-5 a tiny one, 6-8 one with a corner of about
    // 179 degrees but a fair area, 9 and 10 extend the good one to a strip.
    std::vector<float> positions = {
        0, 0, 0, 1, 0, 0, 0, 1, 0,                 //
        5, 0, 0, 5.001f, 0, 0, 5, 0.001f, 0,        //
        10, 0, 0, 20, 0, 0, 15, 0.0436f, 0,         //
        1, 1, 0, 2, 0, 0,
    };
    VertexFormat format{VertexFormat::VF_POSITION};
};

TEST_F(MeshCleanerTest, DropsTrianglesByAreaAngleAndIndex)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint32_t> bad;
    };
    const Case cases[] = {
        {"area", {3, 4, 5}},
        {"angle", {6, 7, 8}},
        {"repeated index", {0, 0, 1}},
        {"index past the vertices", {0, 1, 11}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> indices = {0, 1, 2};
        indices.insert(indices.end(), c.bad.begin(), c.bad.end());
        quarn::objects::MeshRefPtr mesh = makeMesh(format, positions, {indices});
        MeshCleaner cleaner(1e-4, 3.1);
        cleaner.apply(*mesh);
        EXPECT_EQ(cleaner.getRemovedFaces(), 1) << c.what;
        EXPECT_EQ(subMeshIndices(*mesh, 0), (std::vector<std::uint32_t>{0, 1, 2})) << c.what;
        EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 11u) << "vertices are never removed";
    }
    // Thresholds that let both through keep the buffer as it was.
    quarn::objects::MeshRefPtr mesh = makeMesh(format, positions, {{0, 1, 2, 3, 4, 5, 6, 7, 8}});
    MeshCleaner lenient(0.0, 3.14159);
    lenient.apply(*mesh);
    EXPECT_EQ(lenient.getRemovedFaces(), 0);
    EXPECT_EQ(subMeshIndices(*mesh, 0).size(), 9u);
}

// The angle test skips the arc cosine where the cosine alone decides it: a
// triangle's fate must still follow its largest angle to the last bit, at
// limits equal to that angle and one step either side, near and far.
TEST_F(MeshCleanerTest, AngleLimitFollowsTheLargestAngleExactly)
{
    using geometry::Position;
    const std::vector<std::vector<float>> triangles = {
        {10, 0, 0, 20, 0, 0, 15, 0.0436f, 0}, // about 179 degrees
        {0, 0, 0, 1, 0, 0, 0, 1, 0},          // a right angle
        {0, 0, 0, 1, 0, 0, 0.5f, 0.866f, 0},  // about equilateral
        {0, 0, 0, 4, 0, 0, 1, 0.3f, 0.2f},
    };
    for (const std::vector<float>& t : triangles) {
        const Position p0{t[0], t[1], t[2]}, p1{t[3], t[4], t[5]}, p2{t[6], t[7], t[8]};
        const double largest = std::max({geometry::interiorAngle(p0, p1, p2), geometry::interiorAngle(p1, p0, p2),
                                         geometry::interiorAngle(p2, p0, p1)});
        for (double limit : {largest, std::nextafter(largest, 0.0), std::nextafter(largest, 4.0), largest - 1e-6,
                             largest + 1e-6, 0.5, 3.0, 3.1415926535897931, 3.2, 6.283184, 0.0}) {
            quarn::objects::MeshRefPtr mesh = makeMesh(format, t, {{0, 1, 2}});
            MeshCleaner cleaner(0.0, limit);
            const bool kept = largest <= limit;
            if (kept) {
                cleaner.apply(*mesh);
                EXPECT_EQ(cleaner.getRemovedFaces(), 0) << "largest " << largest << ", limit " << limit;
            } else {
                // A mesh that loses every triangle is refused.
                EXPECT_THROW(cleaner.apply(*mesh), quarn::core::Exception) << "largest " << largest << ", limit " << limit;
            }
        }
    }
}

TEST_F(MeshCleanerTest, StripsThatLoseATriangleBecomeLists)
{
    struct Case
    {
        std::vector<std::uint32_t> indices;
        IndexBuffer::Type source;
        IndexBuffer::Type result;
        std::vector<std::uint32_t> kept;
        int removed;
    };
    const Case cases[] = {
        {{1, 2, 0, 9}, IndexBuffer::TRIANGLE_STRIP, IndexBuffer::TRIANGLE_STRIP, {1, 2, 0, 9}, 0},
        // The tiny first triangle goes; the second keeps its strip winding.
        {{3, 4, 5, 0}, IndexBuffer::TRIANGLE_STRIP, IndexBuffer::TRIANGLE_LIST, {0, 5, 4}, 1},
        {{2, 0, 1, 9}, IndexBuffer::TRIANGLE_FAN, IndexBuffer::TRIANGLE_FAN, {2, 0, 1, 9}, 0},
        {{9, 0, 1, 1, 2}, IndexBuffer::TRIANGLE_FAN, IndexBuffer::TRIANGLE_LIST, {9, 0, 1, 9, 1, 2}, 1},
    };
    for (const Case& c : cases) {
        quarn::objects::MeshRefPtr mesh = makeMesh(format, positions, {c.indices}, c.source);
        MeshCleaner cleaner(1e-4, 3.1);
        cleaner.apply(*mesh);
        IndexBuffer& indices = *mesh->getSubMeshes()[0]->getIndexBuffer();
        EXPECT_EQ(indices.getPrimitiveType(), c.result) << ::testing::PrintToString(c.indices);
        EXPECT_EQ(this->indices(indices), c.kept);
        EXPECT_EQ(cleaner.getRemovedFaces(), c.removed);
    }
}

TEST_F(MeshCleanerTest, LeavesVisualsWithoutTrianglesAlone)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(format, positions, {{}, {0, 1}});
    mesh->getSubMeshes()[1]->getIndexBuffer()->setPrimitiveType(IndexBuffer::LINE_LIST);
    mesh->addSubMesh(new quarn::objects::SubMesh);
    MeshCleaner cleaner(1.0, 0.1);
    cleaner.apply(*mesh);
    EXPECT_EQ(cleaner.getRemovedFaces(), 0);
    EXPECT_EQ(subMeshIndices(*mesh, 1), (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(MeshCleanerTest, AnIndexBufferWithoutValidTrianglesIsAnError)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(format, positions, {{0, 1, 2, 3, 4, 5}, {0, 0, 1, 2, 2, 1}});
    MeshCleaner cleaner(1e-4, 3.1);
    try {
        cleaner.apply(*mesh);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "No valid faces in index buffer!");
    }
    // The buffer before the failing one stays cleaned; no lock is left.
    EXPECT_EQ(subMeshIndices(*mesh, 0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(cleaner.getRemovedFaces(), 1);
    EXPECT_FALSE(mesh->getVertexBuffer()->isLocked());
}

} // namespace
} // namespace quarn::visuals::test
