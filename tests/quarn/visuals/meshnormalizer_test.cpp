/*
 * Runs the normalizer over small hand-made meshes and checks how it merges vertices, validates and
 * widens indices, and generates normals. Most tests build a mesh, apply one operation in place and
 * read the result back through the fixture. Vertices may be merged and reordered on the way, so
 * surviving geometry is compared by the positions of its triangles where index values would not
 * do. The refusal tests also check that the mesh is left as it was.
 */
#include "quarn/visuals/meshnormalizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/visuals/geometry/meshcleaner.h"
#include "quarn/visuals/meshbuilder.h"
#include "tests/quarn/visuals/meshfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::visuals::test {
namespace {

class MeshNormalizerTest : public MeshFixture
{
protected:
    // Strides of 12 and 24 bytes, so a vertex takes three or six floats in the tables below.
    VertexFormat positionsOnly{VertexFormat::VF_POSITION};
    VertexFormat withNormals{VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL};

    // A unit cube of 8 shared corners, two triangles per face, outward.
    std::vector<float> cubeCorners = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    // One face per six indices, in the order z=0, z=1, y=0, y=1, x=0, x=1. Winding decides which
    // way a generated normal points: 0, 2, 1 turns so that its normal is (0, 0, -1), out of the
    // z=0 face.
    std::vector<std::uint32_t> cubeFaces = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                            3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

    // The positions of every triangle of a sub-mesh, as sorted triples.
    std::multiset<std::array<float, 9>> trianglePositions(quarn::objects::Visual& visual, std::size_t subMesh)
    {
        // Only the triangles are sorted. Corners keep their order inside a triangle, so flipped
        // winding shows as a difference, and a multiset keeps duplicate triangles apart in the
        // count.
        std::multiset<std::array<float, 9>> out;
        const std::vector<std::uint32_t> list = subMeshIndices(visual, subMesh);
        // Written as t + 2 < size so that an empty list does not wrap around and an incomplete
        // last triangle is skipped.
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            std::array<float, 9> corners{};
            for (int c = 0; c < 3; ++c) {
                // Each corner takes three of the nine floats, so positions must have three
                // components.
                const std::vector<float> p = attribute(*visual.getVertexBuffer(), list[t + c], POSITION);
                std::copy(p.begin(), p.end(), corners.begin() + 3 * c);
            }
            out.insert(corners);
        }
        return out;
    }
};

TEST_F(MeshNormalizerTest, MergesTheBuildersCornerVertices)
{
    std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    MeshBuilder builder;
    builder.addVertexAttribute(square.data(), 4, POSITION, 3, 12);
    builder.addPolygon(4, nullptr);
    for (std::uint32_t corner : {0u, 1u, 2u, 3u})
        builder.addVertex(false, &corner, 1);
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    builder.apply(*mesh);
    // The four-cornered polygon becomes two triangles with a vertex for each corner, 2 * 3 = 6;
    // the two on the diagonal are there twice.
    ASSERT_EQ(mesh->getVertexBuffer()->getVertexCount(), 6u);
    MeshNormalizer normalizer;
    normalizer.apply(*mesh);
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 4u);
    // Merging rewrites the indices but does not remove any.
    EXPECT_EQ(subMeshIndices(*mesh, 0).size(), 6u);
    // New vertices come in the order of their bytes: x first.
    EXPECT_EQ(attribute(*mesh->getVertexBuffer(), 0, POSITION), (std::vector<float>{0, 0, 0}));
    // The order is (0, 0, 0), (0, 1, 0), (1, 0, 0), (1, 1, 0), so the far corner comes last.
    EXPECT_EQ(attribute(*mesh->getVertexBuffer(), 3, POSITION), (std::vector<float>{1, 1, 0}));
}

// Validation checks the whole visual first and reports every bad index
// buffer in one exception, before anything is changed.
TEST_F(MeshNormalizerTest, ValidationReportsEveryBadSubMeshAtOnce)
{
    // Three vertices of position and normal; only vertex 0 has a zero normal. Both sub-meshes use
    // it, so one bad vertex has to be reported twice.
    const std::vector<float> zeroNormal = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    quarn::objects::MeshRefPtr mesh = makeMesh(withNormals, zeroNormal, {{0, 1, 2}, {0, 1, 2}});
    MeshNormalizer normalizer;
    normalizer.setValidate(true);
    // Stays empty if nothing is thrown, which leaves the count of reports at 0 and fails the test.
    std::string message;
    try {
        normalizer.apply(*mesh);
    } catch (const quarn::core::Exception& e) {
        message = e.what();
    }
    std::size_t reports = 0;
    // Searching again from one past the last hit counts each report once and ends when none is
    // left.
    for (std::size_t at = message.find("Zero normal"); at != std::string::npos; at = message.find("Zero normal", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << message;
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 3u);
}

TEST_F(MeshNormalizerTest, MergesOnlyByteIdenticalReferencedVertices)
{
    // Vertices 0 and 1 are the candidates for merging; the one at (5, 5, 5) is in no triangle and
    // must vanish in every case. In the first case 0 and 1 become one, which with 2 and 3 leaves
    // 3. In the second, -0.0f equals 0.0f as a number but differs in its sign bit, so 4 remain.
    struct Case
    {
        const char* what;
        float secondX;
        std::vector<std::uint32_t> indices;
        std::uint32_t vertices;
    };
    const Case cases[] = {
        {"identical", 0.0f, {0, 2, 3, 1, 2, 3}, 3},
        {"+0 against -0", -0.0f, {0, 2, 3, 1, 2, 3}, 4},
        {"vertex 1 unreferenced", 0.0f, {0, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        quarn::objects::MeshRefPtr mesh =
            makeMesh(positionsOnly, {0, 0, 0, c.secondX, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5}, {c.indices});
        MeshNormalizer().apply(*mesh);
        EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), c.vertices) << c.what;
        // In the first case both triangles end up with the same corners, yet 6 / 3 = 2 of them
        // must still be there.
        EXPECT_EQ(trianglePositions(*mesh, 0).size(), c.indices.size() / 3) << c.what;
    }
}

TEST_F(MeshNormalizerTest, MixedIndexSizesAreWidenedOnce)
{
    // The vertices are distinct, all in use and rising in x, so they keep their numbers and the
    // index lists can be compared unchanged at the end.
    quarn::objects::MeshRefPtr mesh = makeMesh(positionsOnly, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 1, 0}, {});
    mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices({0, 1, 3}).get(), nullptr));
    mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices({1, 2, 3}, IndexBuffer::TRIANGLE_LIST, 4).get(), nullptr));
    quarn::test::LogCapture log;
    MeshNormalizer().apply(*mesh);
    // Two sub-meshes are involved, but the message belongs to the mesh and must come once. The
    // quotes are empty because the mesh was given no name.
    EXPECT_EQ(log.count("Increasing index buffer stride for mesh '' to 32 bits!"), 1u);
    for (std::size_t s = 0; s < 2; ++s)
        EXPECT_EQ(mesh->getSubMeshes()[s]->getIndexBuffer()->getElementSize(), 4u);
    EXPECT_EQ(subMeshIndices(*mesh, 0), (std::vector<std::uint32_t>{0, 1, 3}));
    EXPECT_EQ(subMeshIndices(*mesh, 1), (std::vector<std::uint32_t>{1, 2, 3}));
}

// Broken index data is refused before the normalizer changes anything.
TEST_F(MeshNormalizerTest, RefusesIndicesPastTheVerticesAndByteIndices)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint32_t> indices;
        std::uint32_t size;
    };
    // With four vertices the highest valid index is 3, so 4 is the first bad value. The 1-byte
    // list holds only valid indices and is refused for its element size alone.
    const Case cases[] = {
        {"index at the vertex count", {0, 1, 2, 0, 2, 4}, 2},
        {"1-byte indices", {0, 1, 2, 0, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        quarn::objects::MeshRefPtr mesh = makeMesh(positionsOnly, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0}, {});
        mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices(c.indices, IndexBuffer::TRIANGLE_LIST, c.size).get(), nullptr));
        MeshNormalizer normalizer;
        // Face normals would add an attribute to the format, so the checks after the throw would
        // notice a run that had begun its work.
        normalizer.setNormalOperation(MeshNormalizer::GENERATE_FACE_NORMALS);
        EXPECT_THROW(normalizer.apply(*mesh), quarn::core::Exception) << c.what;
        EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 4u) << c.what;
        EXPECT_EQ(mesh->getVertexBuffer()->getFormat(), positionsOnly) << c.what;
        EXPECT_EQ(subMeshIndices(*mesh, 0), c.indices) << c.what;
    }
}

TEST_F(MeshNormalizerTest, FaceNormalsOfACubeGiveFourVerticesPerFace)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(positionsOnly, cubeCorners, {cubeFaces});
    MeshNormalizer normalizer;
    normalizer.setNormalOperation(MeshNormalizer::GENERATE_FACE_NORMALS);
    normalizer.apply(*mesh);
    VertexBuffer& vertices = *mesh->getVertexBuffer();
    // Six faces of four corners. The two triangles of a face have the same normal, so their
    // corners on the diagonal merge, while the corners that neighbouring faces share are kept
    // apart by different normals.
    EXPECT_EQ(vertices.getVertexCount(), 24u);
    EXPECT_EQ(subMeshIndices(*mesh, 0).size(), 36u);
    // Every corner's normal points out of the cube through its face.
    const std::vector<std::uint32_t> list = subMeshIndices(*mesh, 0);
    for (std::uint32_t v : list) {
        const std::vector<float> p = attribute(vertices, v, POSITION);
        const std::vector<float> n = attribute(vertices, v, NORMAL);
        // For a vector of length 1 the absolute components add up to 1 only if it lies along an
        // axis.
        EXPECT_FLOAT_EQ(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0f);
        for (int k = 0; k < 3; ++k) {
            // A normal of (0, 0, -1) must belong to a corner at z = 0, and one of (0, 0, 1) to a
            // corner at z = 1.
            if (n[k] != 0.0f) {
                EXPECT_EQ(p[k], n[k] > 0 ? 1.0f : 0.0f);
            }
        }
    }
}

// Every sub-mesh keeps its own triangles when the normals are rebuilt.
TEST_F(MeshNormalizerTest, RebuiltNormalsKeepEverySubMeshsTriangles)
{
    // Cuts the cube after three faces. Both halves use the same eight corners, so the sub-meshes
    // share vertices that the rebuilt normals have to split.
    const std::vector<std::uint32_t> first(cubeFaces.begin(), cubeFaces.begin() + 18);
    const std::vector<std::uint32_t> second(cubeFaces.begin() + 18, cubeFaces.end());
    // The cast gives the list a single element type.
    for (MeshNormalizer::NormalOperation operation :
         {MeshNormalizer::GENERATE_FACE_NORMALS, MeshNormalizer::GENERATE_MIXED_NORMALS,
             MeshNormalizer::NormalOperation(MeshNormalizer::FACE_NORMALS_IN_TEXTURE_SET)}) {
        // A second mesh from the same tables serves as reference, because apply changes its
        // argument.
        quarn::objects::MeshRefPtr original = makeMesh(positionsOnly, cubeCorners, {first, second});
        quarn::objects::MeshRefPtr mesh = makeMesh(positionsOnly, cubeCorners, {first, second});
        MeshNormalizer normalizer;
        normalizer.setNormalOperation(operation);
        normalizer.apply(*mesh);
        // Compared sub-mesh by sub-mesh: a triangle moved from one to the other would fail even
        // though the whole mesh still matched.
        for (std::size_t s = 0; s < 2; ++s)
            EXPECT_EQ(trianglePositions(*mesh, s), trianglePositions(*original, s)) << "operation " << operation;
    }
}

TEST_F(MeshNormalizerTest, NormalOperationsOnAFlatQuad)
{
    struct Case
    {
        // A plain integer holds the constants, which are cast to the operation's type at the call.
        std::int32_t operation;
        quarn::core::Identifier attribute;
    };
    const Case cases[] = {
        {MeshNormalizer::GENERATE_VERTEX_NORMALS, NORMAL},
        {MeshNormalizer::GENERATE_FACE_NORMALS, NORMAL},
        {MeshNormalizer::GENERATE_MIXED_NORMALS, NORMAL},
        {MeshNormalizer::FACE_NORMALS_IN_TEXTURE_SET, TEXCOORD0},
    };
    for (const Case& c : cases) {
        // Two copies of each corner that differ only by their normal.
        quarn::objects::MeshRefPtr mesh = makeMesh(withNormals,
            {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1,
             0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0},
            {{0, 1, 2, 4, 6, 7}});
        MeshNormalizer normalizer;
        normalizer.setNormalOperation(MeshNormalizer::NormalOperation(c.operation));
        normalizer.apply(*mesh);
        VertexBuffer& vertices = *mesh->getVertexBuffer();
        // The triangles use vertices 0, 1, 2 and 4, 6, 7, where 0 and 4 as well as 2 and 6 share a
        // position. Replacing the normals removes their only difference, so 6 - 2 = 4 remain. With
        // the result in the texture set the old normals stay, and so do all six.
        EXPECT_EQ(vertices.getVertexCount(), c.operation == MeshNormalizer::FACE_NORMALS_IN_TEXTURE_SET ? 6u : 4u)
            << "operation " << c.operation;
        for (std::uint32_t v = 0; v < vertices.getVertexCount(); ++v)
            EXPECT_EQ(attribute(vertices, v, c.attribute), (std::vector<float>{0, 0, 1})) << "operation " << c.operation;
    }
}

// The builder gives every triangle corner its own vertex; normals that
// sum over a vertex's triangles need those corners shared first, also when
// the mesh came without normals.
TEST_F(MeshNormalizerTest, NormalsSummedOverTrianglesSeeTheBuildersCornersShared)
{
    // Two triangles folded along the edge from (0, 0, 0) to (1, 0, 0).
    std::vector<float> tent = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1, 1};
    for (std::int32_t operation : {MeshNormalizer::GENERATE_VERTEX_NORMALS, MeshNormalizer::GENERATE_MIXED_NORMALS}) {
        MeshBuilder builder;
        builder.addVertexAttribute(tent.data(), 4, POSITION, 3, 12);
        // The second triangle runs along the shared edge in the opposite direction, 1 to 0, so
        // both faces have consistent winding.
        for (const std::array<std::uint32_t, 3>& triangle : {std::array<std::uint32_t, 3>{0, 1, 2}, {1, 0, 3}}) {
            builder.addPolygon(3, nullptr);
            for (std::uint32_t corner : triangle)
                builder.addVertex(false, &corner, 1);
        }
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        builder.apply(*mesh);
        MeshNormalizer normalizer;
        normalizer.setNormalOperation(MeshNormalizer::NormalOperation(operation));
        normalizer.apply(*mesh);
        VertexBuffer& vertices = *mesh->getVertexBuffer();
        // Vertex normals give one normal per position, hence 4. The count is left open for mixed
        // normals.
        if (operation == MeshNormalizer::GENERATE_VERTEX_NORMALS) {
            EXPECT_EQ(vertices.getVertexCount(), 4u);
        }
        int ridge = 0;
        for (std::uint32_t v = 0; v < vertices.getVertexCount(); ++v) {
            const std::vector<float> p = attribute(vertices, v, POSITION);
            // Picks the vertices on the fold, which has y = 0 and z = 0. Exact comparison works
            // because positions are carried over unchanged.
            if (p[1] != 0.0f || p[2] != 0.0f)
                continue;
            ++ridge;
            // Both faces lean into the normal of an edge they share.
            const std::vector<float> n = attribute(vertices, v, NORMAL);
            // The first face alone would give y = 0, so a corner that was not shared before
            // summing fails here.
            EXPECT_GT(n[1], 0.1f) << "operation " << operation << ", vertex " << v;
            EXPECT_GT(n[2], 0.1f) << "operation " << operation << ", vertex " << v;
        }
        // Both ends of the fold must have been seen; without this the loop could pass with nothing
        // checked.
        EXPECT_GE(ridge, 2) << "operation " << operation;
    }
}

} // namespace
} // namespace quarn::visuals::test

namespace quarn::visuals::test {
namespace {

// Imported positions may have two components: the tools read and write
// only those, with z taken as 0.
TEST_F(MeshNormalizerTest, PositionsOfTwoComponentsStayInTheirBytes)
{
    // The stride is 8 bytes. Reading three floats would take the next vertex's x for z, and run
    // past the buffer at the last vertex.
    VertexFormat flat;
    flat.addAttribute(quarn::graphics::VertexAttribute(POSITION, 2, quarn::graphics::VertexAttribute::TYPE_FLOAT));
    quarn::objects::MeshRefPtr mesh = makeMesh(flat, {0, 0, 1, 0, 1, 1, 0, 1}, {{0, 1, 2, 0, 2, 3}});
    quarn::core::RefPtr<quarn::visuals::geometry::MeshCleaner> cleaner =
        new quarn::visuals::geometry::MeshCleaner(0.1, 3.0);
    cleaner->apply(*mesh);
    // Taken with z as 0, both halves of the unit square are sound triangles that the cleaner has
    // to keep.
    EXPECT_EQ(cleaner->getRemovedFaces(), 0);
    MeshNormalizer normalizer;
    normalizer.setNormalOperation(MeshNormalizer::GENERATE_FACE_NORMALS);
    normalizer.apply(*mesh);
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 4u);
    // An exact (0, 0, 1) comes out only if every corner was taken as lying in the plane z = 0.
    EXPECT_EQ(attribute(*mesh->getVertexBuffer(), 0, NORMAL), (std::vector<float>{0, 0, 1}));
}

} // namespace
} // namespace quarn::visuals::test
