/*
 * Takes small shapes through the stages of cutting a mesh: reading, making vertices, splitting by
 * a plane, capping the cut, separating pieces, measuring them and building meshes. Most tests fill
 * a splitter from Geometry as part 1, sub-mesh 0, then pick triangles by part number and read
 * vertex attributes from raw bytes by stride and offset. A split leaves its source part in place
 * and adds the pieces under new part numbers, while a list of cut edges owned by the test carries
 * the open border from splitByPlane to capCut. The tests sort the triangles after parts or
 * sub-meshes change and before they measure or build a part.
 */
#include "quarn/modules/mesh/meshsplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/objects/submesh.h"
#include "tests/quarn/modules/mesh/meshgeometry.h"
#include "tests/quarn/visuals/meshfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::mesh::test {
namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexAttribute;
using quarn::math::Plane;
using quarn::math::Vector;
using Triangle = MeshSplitter::Triangle;
using CutEdge = MeshSplitter::CutEdge;

// Copies the corners in the order the splitter holds them, so comparing two results also compares
// triangle order, and the copy stays valid when the splitter's list changes.
std::vector<std::array<std::uint32_t, 3>> corners(const MeshSplitter& splitter, std::uint16_t part)
{
    std::vector<std::array<std::uint32_t, 3>> out;
    for (const Triangle& t : splitter.getTriangles())
        if (t.part == part)
            out.push_back({t.v[0], t.v[1], t.v[2]});
    return out;
}

// The game's cut: renumber sub-meshes 2 and above to 1, split part 1 into
// part 2 in front of the plane and part 3 behind it, cap both.
void gameCut(MeshSplitter& splitter, const Plane& plane)
{
    for (Triangle& t : splitter.getTriangles())
        if (t.part == 1 && t.subMesh >= 2)
            t.subMesh = 1;
    std::vector<CutEdge> edges;
    // Only the front is kept, so the part number 0 for the back is not used.
    splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 2, 0, plane, edges);
    splitter.capCut(-plane.normal, 2, edges);
    splitter.sortTriangles();
    // The second split gathers its own edges, so those of the first side are dropped.
    edges.clear();
    // Negating both normal and distance gives the same plane with its sides exchanged: x - 1 = 0
    // becomes -x + 1 = 0. Keeping the front of it keeps what was behind, cut from part 1, which
    // the first split left whole.
    const Plane back(-plane.normal, -plane.distance);
    splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 3, 0, back, edges);
    splitter.capCut(-back.normal, 3, edges);
    splitter.sortTriangles();
}

class MeshSplitterReadTest : public quarn::visuals::test::MeshFixture
{
};

TEST_F(MeshSplitterReadTest, StripsAlternateWindingAndSkipDegenerates)
{
    // The last strip has (0, 1, 1) and (1, 1, 2) at positions 0 and 1, both skipped. They still
    // count, so (1, 2, 3) at position 2 is even and keeps its order, whereas (1, 2, 3) at position
    // 1 of the strip before comes out as (2, 1, 3).
    const struct {
        std::vector<std::uint32_t> strip;
        std::vector<std::array<std::uint32_t, 3>> expected;
    } cases[] = {
        {{}, {}},
        {{0}, {}},
        {{0, 1}, {}},
        {{0, 1, 2, 3}, {{0, 1, 2}, {2, 1, 3}}},
        {{0, 1, 1, 2, 3}, {{1, 2, 3}}},
    };
    // All positions are equal and the triangles are still expected, so degenerate means a repeated
    // index here, not a lack of area.
    const std::vector<float> vertices(4 * 3, 0.0f);
    for (const auto& c : cases) {
        auto mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), vertices, {c.strip}, IndexBuffer::TRIANGLE_STRIP);
        MeshSplitter splitter;
        splitter.readTriangles(*mesh);
        splitter.readVertices(*mesh);
        EXPECT_EQ(corners(splitter, 1), c.expected) << c.strip.size();
    }
}

TEST_F(MeshSplitterReadTest, ListsNumberSubMeshesAndSkipOtherPrimitives)
{
    const std::vector<float> vertices(6 * 3, 0.0f);
    // The first list has five indices: one triangle, and two left over that make none.
    auto mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), vertices, {{0, 1, 2, 3, 4}, {3, 4, 5}});
    mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices({0, 1, 2}, IndexBuffer::POINT_LIST).get(), nullptr));
    mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices({5, 4, 3}, IndexBuffer::TRIANGLE_LIST, 4).get(), nullptr));
    MeshSplitter splitter;
    splitter.readTriangles(*mesh);
    splitter.readVertices(*mesh);
    ASSERT_EQ(splitter.getTriangles().size(), 3u);
    EXPECT_EQ(splitter.getTriangles()[0].subMesh, 0);
    EXPECT_EQ(splitter.getTriangles()[1].subMesh, 1);
    // The point list gives no triangles but still takes number 2, so the list after it is sub-mesh
    // 3. The numbers follow the mesh's sub-meshes, not the ones that were read.
    EXPECT_EQ(splitter.getTriangles()[2].subMesh, 3);
    EXPECT_EQ(splitter.getTriangles()[2].v[0], 5u);
    EXPECT_EQ(splitter.getVertexCount(), 6u);
}

TEST_F(MeshSplitterReadTest, TrianglesPastTheVerticesAreDroppedWithAWarning)
{
    const std::vector<float> vertices(3 * 3, 0.0f);
    auto mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), vertices, {{0, 1, 2, 0, 1, 7}});
    quarn::test::LogCapture log;
    MeshSplitter splitter;
    // With a new splitter and triangles read first, the check against the vertex count has to wait
    // for readVertices. Only the triangle with index 7 goes; its neighbour stays.
    splitter.readTriangles(*mesh);
    splitter.readVertices(*mesh);
    EXPECT_EQ(corners(splitter, 1), (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}}));
    EXPECT_TRUE(log.contains("Dropping 1 triangles"));
}

TEST_F(MeshSplitterReadTest, ClearedSplitterReadsTheNextMeshAsANewOne)
{
    // Triangles are read before vertices: a splitter kept for the next
    // mesh must not check them against the vertices of the last one.
    auto small = makeMesh(VertexFormat(VertexFormat::VF_POSITION), std::vector<float>(3 * 3, 0.0f), {{0, 1, 2}});
    auto large =
        makeMesh(VertexFormat(VertexFormat::VF_POSITION), std::vector<float>(6 * 3, 0.0f), {{0, 1, 2, 3, 4, 5}});
    MeshSplitter splitter;
    splitter.readTriangles(*small);
    splitter.readVertices(*small);
    // Without this the three vertices of the small mesh would still be there when (3, 4, 5)
    // arrives.
    splitter.clear();
    EXPECT_EQ(splitter.getVertexCount(), 0u);
    EXPECT_TRUE(splitter.getTriangles().empty());
    quarn::test::LogCapture log;
    splitter.readTriangles(*large);
    splitter.readVertices(*large);
    EXPECT_EQ(corners(splitter, 1), (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_FALSE(log.contains("Dropping"));
}

TEST_F(MeshSplitterReadTest, AKeptSplitterReadingVerticesFirstChecksOnlyTheNextMeshsTriangles)
{
    // Without clear, as the Performator keeps its splitter: the vertices of
    // the small mesh come while the large mesh's triangles are still held.
    auto large =
        makeMesh(VertexFormat(VertexFormat::VF_POSITION), std::vector<float>(6 * 3, 0.0f), {{0, 1, 2, 3, 4, 5}});
    auto small = makeMesh(VertexFormat(VertexFormat::VF_POSITION), std::vector<float>(3 * 3, 0.0f), {{0, 1, 2, 0, 1, 7}});
    MeshSplitter splitter;
    splitter.readVertices(*large);
    splitter.readTriangles(*large);
    quarn::test::LogCapture log;
    // The held triangle (3, 4, 5) lies past these three vertices, but it belongs to the mesh
    // before and is about to be replaced, so it must not be reported.
    splitter.readVertices(*small);
    EXPECT_FALSE(log.contains("Dropping")) << log.text();
    // Reading replaces the held triangles instead of adding to them, and now that the vertices are
    // those of the same mesh, index 7 is caught, once.
    splitter.readTriangles(*small);
    EXPECT_EQ(corners(splitter, 1), (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}}));
    EXPECT_EQ(log.count("Dropping"), 1u) << log.text();
    EXPECT_TRUE(log.contains("Dropping 1 triangles that index past the 3 vertices"));
}

TEST(MeshSplitterVertexTest, InterpolatesEveryComponentType)
{
    VertexFormat format;
    format.addAttribute(VertexAttribute(quarn::graphics::vertexattributeids::POSITION, 3, VertexAttribute::TYPE_FLOAT));
    format.addAttribute(VertexAttribute(quarn::core::Identifier("u32"), 1, VertexAttribute::TYPE_UNSIGNED_INT));
    format.addAttribute(VertexAttribute(quarn::core::Identifier("s8"), 1, VertexAttribute::TYPE_BYTE));
    format.addAttribute(VertexAttribute(quarn::core::Identifier("f64"), 1, VertexAttribute::TYPE_DOUBLE));
    MeshSplitter splitter;
    splitter.setFormat(format);
    const std::uint32_t stride = format.getStride();
    auto& data = splitter.getVertexData();
    // The zero fill matters: vertex 1 gets no u32 value below, so the expected number is halfway
    // between 4000000000 and 0.
    data.assign(2 * stride, 0);
    // Copies bytes instead of writing through a typed pointer, as an attribute's address need not
    // be aligned for its type.
    auto put = [&](std::uint32_t v, const char* name, const void* value, std::size_t size) {
        std::memcpy(&data[v * stride + format.getAttribute(quarn::core::Identifier(name)).getOffset()], value, size);
    };
    // Too large for a signed 32-bit integer, so reading the component as signed would give a wrong
    // half.
    const std::uint32_t big = 4000000000u;
    const std::int8_t s0 = -100, s1 = 1;
    const double d0 = 1.0, d1 = 2.0;
    put(0, "u32", &big, 4);
    put(0, "s8", &s0, 1);
    put(1, "s8", &s1, 1);
    put(0, "f64", &d0, 8);
    put(1, "f64", &d1, 8);
    const std::uint32_t made = splitter.interpolateVertex(0, 1, 0.5f);
    ASSERT_EQ(made, 2u);
    std::uint32_t u;
    std::int8_t s;
    double d;
    // The new vertex was appended, which may have moved the buffer; data is a reference to the
    // vector, so indexing it afresh is fine where a pointer taken earlier would not be.
    std::memcpy(&u, &data[made * stride + format.getAttribute(quarn::core::Identifier("u32")).getOffset()], 4);
    std::memcpy(&s, &data[made * stride + format.getAttribute(quarn::core::Identifier("s8")).getOffset()], 1);
    std::memcpy(&d, &data[made * stride + format.getAttribute(quarn::core::Identifier("f64")).getOffset()], 8);
    EXPECT_EQ(u, 2000000000u);
    EXPECT_EQ(s, -49); // -49.5 truncated towards zero
    EXPECT_DOUBLE_EQ(d, 1.5);
}

// Plain interpolation shortens normals, and between opposite ones it can reach zero length, where
// dividing by the length would give NaN. The test covers both a right angle and a pair of opposite
// normals.
TEST(MeshSplitterVertexTest, NormalsAreRenormalisedAndOppositeOnesKeepTheNearerEnd)
{
    Geometry g;
    g.positions = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}};
    MeshSplitter splitter;
    g.fill(splitter); // normals equal the positions
    const std::uint32_t normalOffset = Geometry::format().getOffset(VertexFormat::SLOT_NORMAL);
    auto normalOf = [&](std::uint32_t v) {
        float n[3];
        std::memcpy(n, &splitter.getVertexData()[v * Geometry::format().getStride() + normalOffset], 12);
        return Vector(n[0], n[1], n[2]);
    };
    // Halfway between (0, 0, 1) and (1, 0, 0) lies (0.5, 0, 0.5), about 0.71 long, so a length of
    // 1 proves the rescaling.
    const Vector half = normalOf(splitter.interpolateVertex(0, 2, 0.5f));
    EXPECT_NEAR(half.length(), 1.0f, 1e-6f);
    // At 0.25 vertex 0 is the nearer end, so its +1 is expected; at 0.5 both are equally near and
    // the second vertex's -1 is taken.
    const Vector nearA = normalOf(splitter.interpolateVertex(0, 1, 0.25f));
    const Vector nearB = normalOf(splitter.interpolateVertex(0, 1, 0.5f));
    EXPECT_EQ(nearA.z, 1.0f);
    EXPECT_EQ(nearB.z, -1.0f);
    EXPECT_FALSE(std::isnan(nearB.x));
}

TEST(MeshSplitterVertexTest, DuplicateCopiesEveryAttribute)
{
    MeshSplitter splitter;
    Geometry::box(0, 0, 0, 1, 1, 1).fill(splitter);
    const std::uint32_t copy = splitter.duplicateVertex(5);
    // The box has six faces with four vertices of their own, 0 to 23, so the copy is appended as
    // 24.
    EXPECT_EQ(copy, 24u);
    const std::uint32_t stride = Geometry::format().getStride();
    EXPECT_EQ(std::memcmp(&splitter.getVertexData()[5 * stride], &splitter.getVertexData()[copy * stride], stride), 0);
}

TEST(MeshSplitterSplitTest, SingleTriangleCases)
{
    // One triangle in the z = 0 plane, cut by planes x = k.
    Geometry g;
    g.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    g.addTriangle(0, 1, 2);
    // A point's side is the sign of normal · p + distance. For the plane x = 1 the corners give
    // -1, 1 and -1: corner 1 makes one triangle in front, and the four-sided rest makes two
    // behind. Points on the plane count as in front, so a triangle lying in it goes there whole
    // and leaves no cut edge. Flags 3 keep both sides, 1 the front alone.
    const struct {
        const char* name;
        Plane plane;
        std::uint32_t flags;
        std::size_t front, back, edges;
    } cases[] = {
        {"all in front", Plane(Vector(1, 0, 0), 1.0f), 3, 1, 0, 0},
        {"all behind, front kept", Plane(Vector(1, 0, 0), -5.0f), 1, 0, 0, 0},
        {"all on the plane", Plane(Vector(0, 0, 1), 0.0f), 3, 1, 0, 0},
        // One cut edge for each kept side.
        {"lone corner in front", Plane(Vector(1, 0, 0), -1.0f), 3, 1, 2, 2},
        {"lone corner behind", Plane(Vector(-1, 0, 0), 1.0f), 3, 2, 1, 2},
        {"lone corner behind, front kept", Plane(Vector(-1, 0, 0), 1.0f), 1, 2, 0, 1},
        {"corner on the plane, lone behind", Plane(Vector(0, 1, 0), 0.0f) /* y >= 0 everywhere */, 3, 1, 0, 0},
    };
    for (const auto& c : cases) {
        MeshSplitter splitter;
        g.fill(splitter);
        std::vector<CutEdge> edges;
        splitter.splitByPlane(c.flags, 1, 2, 3, c.plane, edges);
        EXPECT_EQ(corners(splitter, 2).size(), c.front) << c.name;
        EXPECT_EQ(corners(splitter, 3).size(), c.back) << c.name;
        EXPECT_EQ(edges.size(), c.edges) << c.name;
        EXPECT_EQ(corners(splitter, 1).size(), 1u) << c.name; // the source stays
    }
}

// The corners' distances are -2, 0 and 0. Corners 1 and 2 count as in front, so the triangle is
// still split, with both cuts at the very ends of its sides. The border along 1-2 has to be
// recorded, or a cap would have a gap there.
TEST(MeshSplitterSplitTest, ZeroDistanceCornerMakesAZeroWeightVertexAndAnEdge)
{
    Geometry g;
    g.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    g.addTriangle(0, 1, 2);
    MeshSplitter splitter;
    g.fill(splitter);
    std::vector<CutEdge> edges;
    // x + y - 2 = 0 passes through corners 1 and 2; corner 0 lies behind alone.
    splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 2, 0, Plane(Vector(1, 1, 0), -2.0f), edges);
    ASSERT_EQ(edges.size(), 1u);
    // Three corners and two new vertices, made although they coincide with corners 1 and 2. Vertex
    // 3 lies where corner 1 does.
    EXPECT_EQ(splitter.getVertexCount(), 5u);
    EXPECT_EQ(splitter.getPosition(3).x, 2.0f);
}

TEST(MeshSplitterSplitTest, SharedCrossingEdgeGetsOneNewVertexAndWindingIsKept)
{
    Geometry g;
    g.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
    g.addTriangle(0, 1, 2);
    g.addTriangle(2, 1, 3);
    MeshSplitter splitter;
    g.fill(splitter);
    std::vector<CutEdge> edges;
    splitter.splitByPlane(3, 1, 2, 3, Plane(Vector(1, 0, 0), -1.0f), edges);
    // Edges 0-1, 1-2 and 2-3 cross x = 1: three new vertices, not four.
    EXPECT_EQ(splitter.getVertexCount(), 7u);
    // Runs over the source triangles and both halves; all face +z as the two input triangles do.
    // Zero is allowed for slivers without area.
    for (const Triangle& t : splitter.getTriangles()) {
        const Vector a = splitter.getPosition(t.v[0]), b = splitter.getPosition(t.v[1]), c = splitter.getPosition(t.v[2]);
        EXPECT_GE((b - a).cross(c - a).z, 0.0f);
    }
    // A split hands its edges over with no visits counted.
    EXPECT_TRUE(std::all_of(edges.begin(), edges.end(), [](const CutEdge& e) { return e.visits == 0; }));
}

// Corner 0 is alone in front in both triangles, so each gives a tip, with cut points (1, -0.5, 0),
// (1, 0, fold / 2) and (1, 0.5, 0). Merging drops the middle one, which is harmless only if it
// lies on the line between the others and its attributes match too.
TEST(MeshSplitterSplitTest, FansMergeOnlyWhereTheMergedTriangleStaysInTheSurface)
{
    // Two triangles around corner 0, cut by x = 1 with corner 0 alone in
    // front: their tips merge into one when the dropped vertex on their
    // shared edge lies on the merged edge and carries what it interpolates.
    const struct {
        const char* name;
        float fold;    // height of the shared edge's far end
        float uvShift; // its texture coordinate off the others' plane
        std::size_t edges;
    } cases[] = {
        {"flat", 0.0f, 0.0f, 1},
        {"folded", 0.5f, 0.0f, 2},
        {"slightly folded", 0.01f, 0.0f, 2},
        {"flat with a texture seam in the fan", 0.0f, 0.5f, 2},
    };
    for (const auto& c : cases) {
        Geometry g;
        g.positions = {{0, 0, 0}, {2, -1, 0}, {2, 0, c.fold}, {2, 1, 0}};
        g.addTriangle(0, 1, 2);
        g.addTriangle(0, 2, 3);
        MeshSplitter splitter;
        g.fill(splitter);
        const VertexFormat format = Geometry::format();
        const std::uint32_t uvOffset = format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
        for (std::uint32_t v = 0; v < 4; ++v) {
            // Texture coordinates follow x and y, so they are linear over the flat shape. A shift
            // of 0.5 at vertex 2 puts the middle cut point 0.25 away from what its neighbours
            // interpolate, and that must stop the merge.
            const float uv[2] = {g.positions[v][0] + (v == 2 ? c.uvShift : 0.0f), g.positions[v][1]};
            std::memcpy(&splitter.getVertexData()[v * format.getStride() + uvOffset], uv, 8);
        }
        std::vector<CutEdge> edges;
        splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 2, 0, Plane(Vector(-1, 0, 0), 1.0f), edges);
        EXPECT_EQ(edges.size(), c.edges) << c.name;
        // Each tip leaves one triangle and one cut edge, so both counts are 1 after a merge and 2
        // without one.
        EXPECT_EQ(corners(splitter, 2).size(), c.edges) << c.name;
        // Whatever merges, the tips cover the same ground.
        double area = 0.0;
        for (const auto& t : corners(splitter, 2)) {
            const Vector a = splitter.getPosition(t[0]);
            area += (splitter.getPosition(t[1]) - a).cross(splitter.getPosition(t[2]) - a).length() / 2.0;
        }
        // Each tip is half of a cross product (-fold / 4, -fold / 2, 0.5), whose squared length is
        // 0.25 + 0.3125 fold², and there are two tips. With fold 0 this is the 0.5 of a triangle
        // with base 1 and height 1.
        const double expected = std::sqrt(0.25 + 0.3125 * c.fold * c.fold);
        EXPECT_NEAR(area, expected, 1e-6) << c.name;
    }
}

TEST(MeshSplitterCapTest, CubeCutThroughTheMiddleIsCappedAndClosed)
{
    MeshSplitter splitter;
    // Positions only: nothing but the faces' planes keeps fans apart.
    Geometry::box(-1, -1, -1, 1, 1, 1).fill(splitter, VertexFormat(VertexFormat::VF_POSITION));
    std::vector<CutEdge> edges;
    const Plane plane(Vector(0.6f, 0.8f, 0.0f), 0.1f);
    splitter.splitByPlane(3, 1, 2, 3, plane, edges);
    // Cap triangles are appended, so those from this index on are the cap, until sortTriangles
    // mixes them in.
    const std::size_t before = splitter.getTriangles().size();
    splitter.capCut(plane.normal, 2, edges);
    const std::size_t capTriangles = splitter.getTriangles().size() - before;
    // Ear clipping: two triangles fewer than the loop has corners, no centre.
    EXPECT_EQ(capTriangles + 2,
              std::size_t(std::count_if(edges.begin(), edges.end(), [](const CutEdge& e) { return e.part == 2; })));
    for (std::size_t t = before; t < splitter.getTriangles().size(); ++t)
        EXPECT_EQ(splitter.getTriangles()[t].subMesh, MeshSplitter::CAP_SUB_MESH);
    // The same list closes the other side.
    splitter.capCut(-plane.normal, 3, edges);
    splitter.sortTriangles();
    EXPECT_TRUE(watertight(splitter, 2));
    EXPECT_TRUE(watertight(splitter, 3));
    // The box measures 2 in each direction, so the two closed pieces must add up to 8.
    EXPECT_NEAR(splitter.computeVolume(2) + splitter.computeVolume(3), 8.0f, 1e-4f);
}

TEST(MeshSplitterCapTest, OpenChainsAndWarnings)
{
    // Edges of part 5 between fresh vertices on a line.
    Geometry g;
    g.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // An edge is written as from, to, part and visits. The walk looks for the edge that ends where
    // the current one starts: for 2→1, 1→0 it begins at 1→0, steps to 2→1 and finds nothing that
    // ends in 2, hence the (?,2). That chain gives no cap, while three edges over four corners are
    // closed into two triangles. A loop of part 6 is ignored when part 5 is capped.
    const struct {
        std::vector<CutEdge> edges;
        std::size_t caps;
        const char* warning;
    } cases[] = {
        {{}, 0, nullptr},
        // The walk runs backwards from the edge with the lowest end.
        {{{2, 1, 5, 0}, {1, 0, 5, 0}}, 0, "Geometry edge (2,1) has no successor (?,2)"},
        // An open chain is closed from its last corner to its first.
        {{{3, 2, 5, 0}, {2, 1, 5, 0}, {1, 0, 5, 0}}, 2, "Geometry edge (3,2) has no successor (?,3)"},
        {{{0, 1, 5, 0}, {1, 2, 5, 0}, {2, 3, 5, 0}, {3, 0, 5, 0}}, 2, nullptr},
        {{{0, 1, 6, 0}, {1, 2, 6, 0}, {2, 0, 6, 0}}, 0, nullptr},
    };
    for (const auto& c : cases) {
        MeshSplitter splitter;
        g.fill(splitter);
        // With the source triangles gone, the count after capping is the number of cap triangles.
        splitter.getTriangles().clear();
        // A copy, because capping takes the edges by reference and changes them, and the case
        // table is const.
        std::vector<CutEdge> edges = c.edges;
        quarn::test::LogCapture log;
        splitter.capCut(Vector(0, 1, 0), 5, edges);
        EXPECT_EQ(splitter.getTriangles().size(), c.caps);
        if (c.warning)
            EXPECT_TRUE(log.contains(c.warning)) << log.text();
        else
            EXPECT_FALSE(log.contains("Geometry edge")) << log.text();
    }
}

// One gap on either side of the weld distance. Edge 0→1 ends at vertex 1 and edge 2→0 starts at
// vertex 2; if those two are welded, both edges name the same vertex and the loop can be walked
// through it.
TEST(MeshSplitterCapTest, WeldingJoinsPositionsCloserThanTheEpsilon)
{
    for (const auto& [gap, joined] : {std::pair{0.00005f, true}, std::pair{0.0002f, false}}) {
        Geometry g;
        g.positions = {{0, 0, 0}, {1, 0, 0}, {1 + gap, 0, 0}};
        MeshSplitter splitter;
        g.fill(splitter);
        std::vector<CutEdge> edges = {{0, 1, 1, 0}, {2, 0, 1, 0}};
        splitter.weldCutVertices(edges);
        EXPECT_EQ(edges[0].to == edges[1].from, joined) << gap;
    }
}

TEST(MeshSplitterCapTest, CapCoordinatesLieInThePlane)
{
    // Along ±Y the frame is the identity: u, v are the X and Z offsets.
    for (float sign : {1.0f, -1.0f}) {
        Geometry g;
        g.positions = {{0, 0, 0}, {2, 0, 0}, {2, 0, 4}, {0, 0, 4}};
        MeshSplitter splitter;
        g.fill(splitter);
        std::vector<CutEdge> edges = {{0, 1, 1, 0}, {1, 2, 1, 0}, {2, 3, 1, 0}, {3, 0, 1, 0}};
        splitter.capCut(Vector(0, sign, 0), 1, edges);
        const VertexFormat format = Geometry::format();
        const std::uint32_t uvOffset = format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
        // The source has vertices 0 to 3, so from 4 on they belong to the cap, which gets its own.
        for (std::uint32_t v = 4; v < splitter.getVertexCount(); ++v) {
            float uv[2];
            std::memcpy(uv, &splitter.getVertexData()[v * format.getStride() + uvOffset], 8);
            const Vector p = splitter.getPosition(v);
            // Offsets are taken from the centre of the outline, (1, 0, 2) here, and stay the same
            // when the normal is reversed.
            EXPECT_NEAR(uv[0], p.x - 1.0f, 1e-6f);
            EXPECT_NEAR(uv[1], p.z - 2.0f, 1e-6f);
        }
    }
    // A slanted normal: offsets within the plane keep their lengths.
    Geometry g;
    g.positions = {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0, 1}};
    MeshSplitter splitter;
    g.fill(splitter);
    std::vector<CutEdge> edges = {{0, 1, 1, 0}, {1, 2, 1, 0}, {2, 3, 1, 0}, {3, 0, 1, 0}};
    splitter.capCut(Vector(0.70710677f, -0.70710677f, 0), 1, edges);
    const VertexFormat format = Geometry::format();
    const std::uint32_t uvOffset = format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
    const Vector centre(0.5f, 0.5f, 0.5f);
    for (std::uint32_t v = 4; v < splitter.getVertexCount(); ++v) {
        float uv[2];
        std::memcpy(uv, &splitter.getVertexData()[v * format.getStride() + uvOffset], 8);
        ASSERT_FALSE(std::isnan(uv[0]) || std::isnan(uv[1]));
        // For a slanted plane the directions of u and v are left open; the distance from the
        // centre is what must hold. A corner such as (0, 0, 0) is about 0.866 from it.
        EXPECT_NEAR(std::hypot(uv[0], uv[1]), (splitter.getPosition(v) - centre).length(), 1e-5f);
    }
}

TEST(MeshSplitterCapTest, RandomPlanesLeaveClosedPiecesWhoseVolumesAddUp)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 20; ++round) {
        MeshSplitter splitter;
        const Geometry shape = round % 2 ? Geometry::noisySphere(3, 0.05f, round) : Geometry::box(-1, -0.5f, -2, 1, 0.5f, 2);
        shape.fill(splitter);
        // Measured before the cut, as the reference for the sum of the pieces.
        const float whole = splitter.computeVolume(1);
        Vector normal(unit(random), unit(random), unit(random));
        normal = normal * (1.0f / normal.length());
        // An offset of at most 0.3 keeps the plane inside both shapes, whose surfaces are at least
        // 0.5 from the origin. Both parts therefore get triangles, which watertight needs: it
        // returns false for an empty part.
        gameCut(splitter, Plane(normal, unit(random) * 0.3f));
        EXPECT_TRUE(watertight(splitter, 2)) << round;
        EXPECT_TRUE(watertight(splitter, 3)) << round;
        // Fans merge only within a face, so the cut line follows curved
        // surfaces too and nothing is lost.
        EXPECT_NEAR(splitter.computeVolume(2) + splitter.computeVolume(3), whole, whole * 1e-5f) << round;
    }
}

TEST(MeshSplitterCapTest, TheSecondSideOfACutCapsAlikeWithoutWeldingAgain)
{
    // Boxes repeat each corner once per face, and jittered ones put those
    // copies a little apart, within the epsilon: the cut vertices weld in
    // clusters and chains. Capping the second side of the welded edges must
    // give what capping them afresh gives.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 24; ++round) {
        Geometry shape = round % 3 == 0 ? Geometry::noisySphere(3, 0.05f, round) : Geometry::box(-1, -0.5f, -2, 1, 0.5f, 2);
        // Rounds take turns: a noisy sphere, an exact box, and a box with each coordinate moved by
        // up to 0.4 of the weld distance.
        if (round % 3 == 2)
            for (auto& p : shape.positions)
                for (float& c : p)
                    c += unit(random) * 0.4f * MeshSplitter::WELD_EPSILON;
        Vector normal(unit(random), unit(random), unit(random));
        if (round % 6 == 1)
            normal = Vector(0.0f, 0.0f, 1.0f); // through a ring of box corners
        normal = normal * (1.0f / normal.length());
        const Plane plane(normal, round % 6 == 1 ? 0.0f : unit(random) * 0.3f);
        MeshSplitter fresh, welded;
        std::vector<CutEdge> freshEdges, weldedEdges;
        // Both splitters get the same split and the same cap on part 2, so up to this point they
        // hold equal data and any later difference comes from the second cap.
        for (auto [splitter, edges] : {std::pair{&fresh, &freshEdges}, std::pair{&welded, &weldedEdges}}) {
            shape.fill(*splitter);
            splitter->splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT | MeshSplitter::SPLIT_KEEP_BACK, 1, 2, 3, plane,
                                   *edges);
            splitter->capCut(normal, 2, *edges);
        }
        fresh.capCut(normal, 3, freshEdges);
        // capWeldedCut relies on the edges having been welded already, which the capCut for part 2
        // did on this very list. The other splitter welds its list a second time.
        welded.capWeldedCut(normal, 3, weldedEdges);
        EXPECT_EQ(corners(fresh, 3), corners(welded, 3)) << round;
        // Compares raw bytes, so the new vertices must agree exactly and be appended in the same
        // order.
        EXPECT_EQ(fresh.getVertexData(), welded.getVertexData()) << round;
        ASSERT_EQ(freshEdges.size(), weldedEdges.size()) << round;
        for (std::size_t e = 0; e < freshEdges.size(); ++e) {
            EXPECT_EQ(freshEdges[e].from, weldedEdges[e].from) << round;
            EXPECT_EQ(freshEdges[e].to, weldedEdges[e].to) << round;
        }
        // Two empty caps on two empty parts would also be equal; this makes sure that something
        // was compared.
        EXPECT_FALSE(corners(welded, 3).empty()) << round;
    }
}

TEST(MeshSplitterPartsTest, PiecesAreNumberedByTheirFirstTriangle)
{
    // The boxes share no vertex indices, so whatever joins them is found by position, and a single
    // common corner is enough.
    const struct {
        const char* name;
        Geometry second;
        std::uint16_t pieces;
    } cases[] = {
        {"apart", Geometry::box(3, 0, 0, 4, 1, 1), 2},
        {"touching at one corner", Geometry::box(1, 1, 1, 2, 2, 2), 1},
        {"sharing a face by position", Geometry::box(1, 0, 0, 2, 1, 1), 1},
    };
    for (const auto& c : cases) {
        Geometry g = Geometry::box(0, 0, 0, 1, 1, 1);
        g.append(c.second);
        MeshSplitter splitter;
        g.fill(splitter);
        EXPECT_EQ(splitter.separateConnectedParts(1, 100), c.pieces) << c.name;
        // The first box comes first in the list and so gets 100; the last triangle belongs to the
        // second box and gets 101 if the boxes are apart, or 100 if they are one piece.
        EXPECT_EQ(splitter.getTriangles().front().part, 100) << c.name;
        EXPECT_EQ(splitter.getTriangles().back().part, 100 + c.pieces - 1) << c.name;
    }
}

TEST(MeshSplitterPartsTest, InterleavedPiecesJoinedByALateTriangleAreNumberedByTheirFirstTriangle)
{
    // Boxes a, b and c apart, their triangles dealt out in turn (b first),
    // with a triangle of another part from a to b after each round, which
    // joins nothing, and a last triangle from a corner of c to a corner of
    // a that makes those two one piece.
    Geometry boxes[3] = {Geometry::box(0, 0, 0, 1, 1, 1), Geometry::box(3, 0, 0, 4, 1, 1),
                         Geometry::box(6, 0, 0, 7, 1, 1)};
    Geometry g;
    std::uint32_t base[3];
    for (int k = 0; k < 3; ++k) {
        base[k] = std::uint32_t(g.positions.size());
        g.positions.insert(g.positions.end(), boxes[k].positions.begin(), boxes[k].positions.end());
    }
    const int order[3] = {1, 0, 2};
    // Notes for each triangle the box it came from, or -1 for the linking triangles that are moved
    // to part 7 below.
    std::vector<int> owner;
    for (std::size_t t = 0; t < boxes[0].triangles.size(); ++t) {
        for (int k : order) {
            const auto& tri = boxes[k].triangles[t];
            g.addTriangle(base[k] + tri[0], base[k] + tri[1], base[k] + tri[2]);
            owner.push_back(k);
        }
        g.addTriangle(base[0], base[1], base[1] + 1);
        owner.push_back(-1);
    }
    g.addTriangle(base[2], base[0], base[0] + 1);
    owner.push_back(2);
    MeshSplitter splitter;
    g.fill(splitter);
    auto& triangles = splitter.getTriangles();
    ASSERT_EQ(triangles.size(), owner.size());
    for (std::size_t t = 0; t < owner.size(); ++t)
        if (owner[t] < 0)
            triangles[t].part = 7;

    EXPECT_EQ(splitter.separateConnectedParts(1, 100), 2);
    for (std::size_t t = 0; t < owner.size(); ++t) {
        // Box b owns the first triangle and gets 100. Boxes a and c get 101 between them, although
        // what joins them is the very last triangle. Part 7 keeps its number, and the comparison
        // by index also requires that separating does not reorder the list.
        const std::uint16_t expected = owner[t] < 0 ? 7 : owner[t] == 1 ? 100 : 101;
        EXPECT_EQ(triangles[t].part, expected) << "triangle " << t;
    }
}

TEST(MeshSplitterPartsTest, NumbersThatWouldPassTheLimitAreRefused)
{
    Geometry g = Geometry::box(0, 0, 0, 1, 1, 1);
    g.append(Geometry::box(3, 0, 0, 4, 1, 1));
    MeshSplitter splitter;
    g.fill(splitter);
    quarn::test::LogCapture log;
    // Two pieces from 65534 would need 65534 and 65535, and the second is refused. The call then
    // returns 0 and leaves the triangles in part 1; starting from 65533 both numbers fit.
    EXPECT_EQ(splitter.separateConnectedParts(1, 65534), 0);
    EXPECT_TRUE(log.contains("65535"));
    EXPECT_EQ(splitter.getTriangles().front().part, 1);
    EXPECT_EQ(splitter.separateConnectedParts(1, 65533), 2);
}

// A search that called itself for each neighbour could go as deep as the ribbon is long and run
// out of stack.
TEST(MeshSplitterPartsTest, LargePiecesFloodWithoutRecursion)
{
    // A long ribbon of 400k triangles, each touching only its neighbours.
    Geometry g;
    const std::uint32_t n = 200000;
    for (std::uint32_t i = 0; i <= n; ++i) {
        g.positions.push_back({float(i), 0, 0});
        g.positions.push_back({float(i), 1, 0});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        g.addTriangle(2 * i, 2 * i + 2, 2 * i + 1);
        g.addTriangle(2 * i + 1, 2 * i + 2, 2 * i + 3);
    }
    MeshSplitter splitter;
    g.fill(splitter, VertexFormat(VertexFormat::VF_POSITION));
    // The new number may equal the part being separated.
    EXPECT_EQ(splitter.separateConnectedParts(1, 1), 1);
}

TEST(MeshSplitterPartsTest, VolumeOfClosedShapesIsExactAndOpenOnesUnsigned)
{
    // An L-shaped prism is not star-shaped around its box centre.
    Geometry l = Geometry::box(0, 0, 0, 2, 1, 1);
    l.append(Geometry::box(0, 1, 0, 1, 3, 1));
    MeshSplitter splitter;
    l.fill(splitter);
    // The two boxes hold 2 × 1 × 1 and 1 × 2 × 1, so 4 in all.
    EXPECT_NEAR(splitter.computeVolume(1), 4.0f, 1e-5f);

    Geometry cube = Geometry::box(0, 0, 0, 1, 1, 1);
    // Vertex 24 repeats the position of vertex 0. Once welded, the extra triangle has two equal
    // corners, and it must neither add volume nor make the cube count as open.
    cube.positions.push_back({0, 0, 0});
    cube.addTriangle(0, 24, 1); // zero area: two corners at one place
    cube.fill(splitter);
    EXPECT_NEAR(splitter.computeVolume(1), 1.0f, 1e-6f);

    // Without its top the cube is open: the star estimate stays.
    Geometry open = Geometry::box(0, 0, 0, 1, 1, 1);
    // Drops the two triangles of the last face.
    open.triangles.resize(10);
    open.fill(splitter);
    EXPECT_GT(splitter.computeVolume(1), 0.5f);
    // A part without triangles measures zero.
    EXPECT_EQ(splitter.computeVolume(7), 0.0f);
}

TEST(MeshSplitterPartsTest, APieceMeasuresAsOnItsOwnWhateverLiesNearIt)
{
    // An L (not star-shaped, so closedness decides) whose corner at (2, 1, 1)
    // has one of its three vertices moved out by 0.6 epsilon: it is closed
    // once its own vertices are welded. A loose vertex of no triangle lies
    // 0.6 epsilon inside that corner, or far away: inside, welding every
    // vertex gives it the corner's other two, but not the moved one.
    const float radius = std::sqrt(6.0f), step = 0.6f * MeshSplitter::WELD_EPSILON;
    // The unit vector from the origin to the corner (2, 1, 1), whose length is the square root of
    // 6.
    const std::array<float, 3> out = {2.0f / radius, 1.0f / radius, 1.0f / radius};
    Geometry l = Geometry::box(0, 0, 0, 2, 1, 1);
    l.append(Geometry::box(0, 1, 0, 1, 3, 1));
    // Finds the first of the three vertices the box has at this corner; moving it alone opens a
    // gap that welding has to close.
    const auto corner = std::find(l.positions.begin(), l.positions.end(), std::array<float, 3>{2, 1, 1});
    ASSERT_NE(corner, l.positions.end());
    for (int k = 0; k < 3; ++k)
        (*corner)[k] += step * out[k];
    MeshSplitter alone;
    l.fill(alone);
    const float expected = alone.computeVolume(1);
    EXPECT_NEAR(expected, 4.0f, 1e-3f);

    const struct {
        const char* name;
        std::array<float, 3> loose;
    } cases[] = {
        {"far away", {10, 10, 10}},
        {"inside the corner", {2 - step * out[0], 1 - step * out[1], 1 - step * out[2]}},
    };
    for (const auto& c : cases) {
        Geometry g = l;
        g.positions.push_back(c.loose);
        MeshSplitter splitter;
        g.fill(splitter);
        ASSERT_EQ(splitter.separateConnectedParts(1, 100), 1) << c.name;
        splitter.sortTriangles();
        // Exact equality: the volume must be the same number as when the shape is measured alone,
        // not merely close to it. The combined centroid and volume call has to agree as well.
        EXPECT_EQ(splitter.computeVolume(100), expected) << c.name;
        float volume = 0.0f;
        splitter.computeCentroidAndVolume(100, volume);
        EXPECT_EQ(volume, expected) << c.name;
    }
}

TEST(MeshSplitterPartsTest, WideFansCountAsClosedOrOpenLikeNarrowOnes)
{
    // An L (not star-shaped, so closedness decides) beside a double cone of
    // 40 sides, whose tips are the lower ends of 80 edges each.
    Geometry shape = Geometry::box(0, 0, 0, 2, 1, 1);
    shape.append(Geometry::box(0, 1, 0, 1, 3, 1));
    // The tips are numbered before the ring, so each tip is the lower index of its 40 edges, and
    // with two triangles to an edge that makes 80 uses.
    const std::uint32_t top = std::uint32_t(shape.positions.size()), bottom = top + 1, ring = top + 2;
    constexpr int SIDES = 40;
    constexpr float PI = 3.14159265f;
    shape.positions.push_back({5, 0, 1});
    shape.positions.push_back({5, 0, -1});
    for (int k = 0; k < SIDES; ++k)
        shape.positions.push_back({5 + std::cos(2 * PI * k / SIDES), std::sin(2 * PI * k / SIDES), 0});
    for (std::uint32_t k = 0; k < SIDES; ++k) {
        const std::uint32_t a = ring + k, b = ring + (k + 1) % SIDES;
        shape.addTriangle(top, a, b);
        shape.addTriangle(bottom, b, a);
    }
    // Two cones of height 1 over one base hold 2/3 of its area. The base is 40 triangles of area
    // 0.5 sin(2π / 40), about 3.129, so the cones hold about 2.086.
    const float cones = 2.0f / 3.0f * (0.5f * SIDES * std::sin(2 * PI / SIDES));
    MeshSplitter splitter;
    shape.fill(splitter);
    EXPECT_NEAR(splitter.computeVolume(1), 4.0f + cones, 1e-4f);

    // One face of the cone gone: open, and the star estimate, larger.
    shape.triangles.pop_back();
    shape.fill(splitter);
    EXPECT_GT(splitter.computeVolume(1), 4.0f + cones + 0.1f);
}

TEST(MeshSplitterPartsTest, SortingIsStableByPartThenSubMeshAndKeepsTheRoom)
{
    // Few parts, as between cuts, and part numbers far apart.
    const struct
    {
        const char* name;
        std::uint16_t partSpread;
    } cases[] = {{"close parts", 7}, {"far parts", 60000}};
    for (const auto& c : cases) {
        std::mt19937 random(11);
        MeshSplitter splitter;
        std::vector<Triangle>& triangles = splitter.getTriangles();
        triangles.reserve(5000);
        // The part is 1 plus 0 to 3 steps of a third of the spread: 1, 3, 5, 7 for the close parts
        // and 1, 20001, 40001, 60001 for the far ones. With three sub-meshes that is 12 keys for
        // 3000 triangles, so there are many ties to show whether the sort is stable.
        for (std::uint32_t k = 0; k < 3000; ++k)
            triangles.push_back({std::uint16_t(1 + random() % 4 * (c.partSpread / 3)), std::uint16_t(random() % 3),
                                 {k, k, k}}); // the first corner tells the original order
        std::vector<Triangle> expected = triangles;
        std::stable_sort(expected.begin(), expected.end(), MeshSplitter::triangleLess);
        splitter.sortTriangles();
        const std::vector<Triangle>& sorted = splitter.getTriangles();
        ASSERT_EQ(sorted.size(), expected.size()) << c.name;
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            ASSERT_EQ(sorted[k].part, expected[k].part) << c.name << " at " << k;
            ASSERT_EQ(sorted[k].subMesh, expected[k].subMesh) << c.name << " at " << k;
            ASSERT_EQ(sorted[k].v[0], expected[k].v[0]) << c.name << ": ties keep their order, at " << k;
        }
        // The reserved room must survive even if the sort works through another buffer.
        EXPECT_GE(sorted.capacity(), 5000u) << c.name;
    }
}

TEST(MeshSplitterPartsTest, NothingOfOneMeasurementReachesTheNext)
{
    // The splitter keeps working space between calls. The open L leaves the
    // edges round its missing face unmatched; the whole L, read next with
    // the same vertex numbers, must still measure as closed: exactly 4, not
    // the star estimate, which an L exceeds.
    Geometry l = Geometry::box(0, 0, 0, 2, 1, 1);
    l.append(Geometry::box(0, 1, 0, 1, 3, 1));
    Geometry open = l;
    // Removes the last face of the second box.
    open.triangles.resize(open.triangles.size() - 2);
    MeshSplitter splitter;
    // The second round begins after an open shape that itself followed a closed one, so leftovers
    // in either direction would show.
    for (int round = 0; round < 2; ++round) {
        open.fill(splitter);
        const float estimate = splitter.computeVolume(1);
        EXPECT_GT(estimate, 4.0f) << round;
        l.fill(splitter);
        EXPECT_NEAR(splitter.computeVolume(1), 4.0f, 1e-5f) << round;
        open.fill(splitter);
        EXPECT_EQ(splitter.computeVolume(1), estimate) << round;
    }
}

TEST(MeshSplitterPartsTest, CentroidWeighsByAreaAndFallsBackToTheBoxCentre)
{
    MeshSplitter splitter;
    Geometry::box(1, 2, 3, 3, 4, 5).fill(splitter);
    const Vector c = splitter.computeCentroid(1);
    EXPECT_NEAR(c.x, 2.0f, 1e-5f);
    EXPECT_NEAR(c.y, 3.0f, 1e-5f);
    EXPECT_NEAR(c.z, 4.0f, 1e-5f);
    // The centroid is a point, so w is 1.
    EXPECT_EQ(c.w, 1.0f);

    Geometry flat;
    flat.positions = {{0, 0, 0}, {2, 0, 0}, {4, 2, 0}};
    flat.addTriangle(0, 1, 1);
    flat.addTriangle(0, 1, 2);
    // Repeats a corner in the second triangle as well. Neither triangle has any area now, so there
    // is no weight to divide by and the centre of the bounds, (2, 1), has to serve.
    flat.triangles[1] = {0, 0, 2};
    flat.fill(splitter);
    const Vector zero = splitter.computeCentroid(1);
    EXPECT_EQ(zero.x, 2.0f);
    EXPECT_EQ(zero.y, 1.0f);
    EXPECT_EQ(splitter.computeCentroid(9).x, 0.0f);
}

TEST(MeshSplitterPartsTest, TexCoordsOfCapVerticesTransformOnce)
{
    Geometry g;
    g.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    MeshSplitter splitter;
    g.fill(splitter);
    auto& triangles = splitter.getTriangles();
    // Vertices 0 and 2 are each in more than one triangle, so a transform applied per triangle
    // corner would move them repeatedly. For vertex 2 one pass gives 0.025 × 2 + 0.5 = 0.55, while
    // a second would give 0.51375.
    triangles = {{4, 2, {0, 1, 2}}, {4, 2, {0, 2, 3}}, {4, 0, {1, 2, 3}}};
    const std::uint32_t stride = Geometry::format().getStride();
    const std::uint32_t uvOffset = Geometry::format().getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
    for (std::uint32_t v = 0; v < 4; ++v) {
        const float uv[2] = {float(v), 1.0f};
        std::memcpy(&splitter.getVertexData()[v * stride + uvOffset], uv, 8);
    }
    splitter.sortTriangles();
    quarn::math::Matrix m;
    m(0, 0) = 0.025f, m(0, 3) = 0.5f, m(1, 1) = 0.025f, m(1, 3) = 0.5f;
    splitter.transformTexCoords(m, 4, 0);
    for (std::uint32_t v = 0; v < 4; ++v) {
        float uv[2];
        std::memcpy(uv, &splitter.getVertexData()[v * stride + uvOffset], 8);
        EXPECT_FLOAT_EQ(uv[0], 0.025f * float(v) + 0.5f) << v;
        EXPECT_FLOAT_EQ(uv[1], 0.525f) << v;
    }
    std::vector<std::uint8_t> before = splitter.getVertexData();
    // No triangle is in part 5, so not one byte of the vertex data may change.
    splitter.transformTexCoords(m, 5, 0);
    EXPECT_EQ(before, splitter.getVertexData());
}

class MeshSplitterBuildTest : public quarn::visuals::test::MeshFixture
{
};

TEST_F(MeshSplitterBuildTest, BuildsOneSubMeshPerSlotWithMovedPositions)
{
    MeshSplitter splitter;
    Geometry::box(0, 0, 0, 1, 1, 1).fill(splitter);
    // Leaves sub-mesh 1 without triangles. After the sort the 8 triangles of sub-mesh 0 come first
    // and the 4 of sub-mesh 2 follow, and the built mesh has these two without a gap: 24 and 12
    // indices.
    for (std::size_t t = 0; t < splitter.getTriangles().size(); ++t)
        splitter.getTriangles()[t].subMesh = t < 4 ? 2 : 0;
    splitter.sortTriangles();
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    EXPECT_EQ(splitter.buildMesh(1, quarn::math::Matrix::translationMatrix(10, 0, 0), *mesh), 12u);
    ASSERT_EQ(mesh->getSubMeshes().size(), 2u);
    EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getIndexCount(), 24u);
    EXPECT_EQ(mesh->getSubMeshes()[1]->getIndexBuffer()->getIndexCount(), 12u);
    EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getElementSize(), 2u);
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 24u);

    // Reads the built mesh back to see the moved positions; they arrive as part 1 again, with x
    // from 10 to 11.
    MeshSplitter reread;
    reread.readTriangles(*mesh);
    reread.readVertices(*mesh);
    Vector min, max;
    reread.sortTriangles();
    ASSERT_TRUE(reread.computeBounds(1, min, max));
    EXPECT_EQ(min.x, 10.0f);
    EXPECT_EQ(max.x, 11.0f);
    // Part 3 is empty: the call returns 0 and the mesh keeps the two sub-meshes it had.
    EXPECT_EQ(splitter.buildMesh(3, quarn::math::Matrix(), *mesh), 0u);
    EXPECT_EQ(mesh->getSubMeshes().size(), 2u);
}

TEST_F(MeshSplitterBuildTest, IndexSizeFollowsTheVertexCount)
{
    // The switch to 4-byte indices comes at 65535 vertices, although the highest index would then
    // be 65534 and still fit in 2 bytes.
    for (const auto& [vertices, size] : {std::pair{65534u, 2u}, std::pair{65535u, 4u}}) {
        MeshSplitter splitter;
        splitter.setFormat(VertexFormat(VertexFormat::VF_POSITION));
        splitter.getVertexData().assign(std::size_t(vertices) * 12, 0);
        // Steps by threes so that every vertex is used by a triangle; the clamp keeps the last one
        // in range when the count is not a multiple of three, as with 65534.
        for (std::uint32_t v = 0; v < vertices; v += 3)
            splitter.getTriangles().push_back({1, 0, {v, std::min(v + 1, vertices - 1), std::min(v + 2, vertices - 1)}});
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        splitter.buildMesh(1, quarn::math::Matrix(), *mesh);
        EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), vertices);
        EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getElementSize(), size);
    }
}

TEST_F(MeshSplitterBuildTest, GameCutSequenceYieldsNumberedIslands)
{
    // Two boxes apart, both cut by one plane: four islands.
    Geometry g = Geometry::box(-3, -1, -1, -1, 1, 1);
    g.append(Geometry::box(1, -1, -1, 3, 1, 1));
    MeshSplitter splitter;
    g.fill(splitter);
    const float whole = splitter.computeVolume(1);
    gameCut(splitter, Plane(Vector(0, 1, 0), -0.5f));
    const std::uint16_t upper = splitter.separateConnectedParts(2, 100);
    // Starts after the upper islands, so the numbers run 100, 101 for those and 102, 103 for the
    // lower ones without overlap.
    const std::uint16_t lower = splitter.separateConnectedParts(3, 100 + upper);
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(lower, 2);
    splitter.sortTriangles();
    float sum = 0.0f;
    for (std::uint16_t island = 100; island < 100 + upper + lower; ++island) {
        EXPECT_TRUE(watertight(splitter, island)) << island;
        sum += splitter.computeVolume(island);
        const Vector centre = splitter.computeCentroid(island);
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        // Moving by the negated centroid puts the island's centre at the origin of its own mesh.
        EXPECT_GT(splitter.buildMesh(island, quarn::math::Matrix::translationMatrix(-centre), *mesh), 4u);
        EXPECT_EQ(mesh->getSubMeshes().size(), 2u) << island; // rock and cap
    }
    // Each box holds 8. The plane y = 0.5 parts it into 2 above and 6 below, so the four islands
    // add up to 16 again.
    EXPECT_NEAR(sum, whole, 1e-4f);
}

} // namespace
} // namespace quarn::mesh::test
