/*
 * Checks navigation meshes made along two paths: polygons converted directly from cell
 * coordinates, and scene nodes rasterised through Recast. The conversion tests pin exact portals,
 * islands and areas, and the lookup tests query hand-made squares by position. The build tests use
 * a coarse grid and mostly compare areas within limits or probe single points, because voxel
 * rounding moves the edges. Some leave the bounds for the build to derive, others set them first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quarn/core/exception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "tests/quarn/navigation/navfixtures.h"
#include "tests/quarn/navigation/navgeometry.h"

namespace quarn::navigation::test {
namespace {

using quarn::math::Vector;

TEST(NavMeshConversion, TwoPolygonsSharingAnEdgeMakeTwoPortalsAndOneIsland)
{
    NavMesh mesh;
    const std::vector<std::uint16_t> verts = {0, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 0, 4, 0, 0, 4, 0, 2,
                                              // an unconnected triangle
                                              10, 0, 10, 10, 0, 12, 12, 0, 10};
    convertPolygons(mesh, verts, {{0, 1, 2, 3}, {3, 2, 5, 4}, {6, 7, 8}});
    ASSERT_EQ(mesh.nodes.size(), 3u);
    EXPECT_EQ(mesh.nodes[0].id, 0);
    EXPECT_EQ(mesh.nodes[1].id, 1);
    ASSERT_EQ(mesh.portals.size(), 2u);
    // The input lists the shared edge as 2 then 3 in polygon 0 and as 3 then 2 in polygon 1. Each
    // portal names first the corner its polygon lists second, so the two portals mirror each
    // other.
    const NavPortal& forth = mesh.portals[std::size_t(mesh.nodes[0].firstPortal)];
    const NavPortal& back = mesh.portals[std::size_t(mesh.nodes[1].firstPortal)];
    EXPECT_EQ(forth.from, 0);
    EXPECT_EQ(forth.to, 1);
    EXPECT_EQ(back.from, 1);
    EXPECT_EQ(back.to, 0);
    // Each side names the shared edge's ends in its own winding.
    EXPECT_EQ(forth.firstCorner, 3);
    EXPECT_EQ(forth.secondCorner, 2);
    EXPECT_EQ(back.firstCorner, 2);
    EXPECT_EQ(back.secondCorner, 3);
    // Equal ends mean an empty run: the triangle has no portals, so it gets an island of its own.
    EXPECT_EQ(mesh.nodes[2].firstPortal, mesh.nodes[2].endPortal);
    EXPECT_EQ(mesh.nodes[0].island, 1);
    EXPECT_EQ(mesh.nodes[1].island, 1);
    EXPECT_EQ(mesh.nodes[2].island, 2);

    const NavNode& square = mesh.nodes[0];
    EXPECT_FLOAT_EQ(square.area, 4.0f);
    EXPECT_FLOAT_EQ(square.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(square.centre.z, 1.0f);
    EXPECT_FLOAT_EQ(square.radius, std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(square.maximum.x, 2.0f);
    EXPECT_FLOAT_EQ(mesh.nodes[2].area, 2.0f);
}

TEST(NavMeshConversion, ThreePolygonsOnOneEdgePairOnlyNeighbours)
{
    NavMesh mesh;
    // Two triangles share corners 0-1 and a third reuses the same cells
    // through its own vertex numbers, as stacked walkways would.
    const std::vector<std::uint16_t> all = {0, 0, 0, 0, 0, 2, 2, 0, 1, 0, 0, 0, 0, 0, 2, 5, 0, 1, 0, 0, 0, 0, 0, 2, 7, 0, 1};
    convertPolygons(mesh, all, {{0, 1, 2}, {1, 0, 5}, {0, 1, 8}});
    // Each joined pair makes two portals, so four means two pairs; joining all three polygons with
    // each other would give six. Polygons 0 and 2 run along the edge in the same direction, 0 to
    // 1, and polygon 1 runs against both.
    EXPECT_EQ(mesh.portals.size(), 4u);
    for (const NavNode& node : mesh.nodes)
        EXPECT_EQ(node.island, 1);
}

class NavMeshLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two stacked squares, at heights 0 and 4, and a far one.
        const std::vector<std::uint16_t> verts = {0, 0, 0, 0, 0, 4, 4, 0, 4, 4, 0, 0, 0, 4, 0, 0, 4, 4, 4, 4, 4,
                                                  4, 4, 0, 10, 0, 10, 10, 0, 12, 12, 0, 12, 12, 0, 10};
        convertPolygons(mesh, verts, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}});
    }
    NavMesh mesh;
};

TEST_F(NavMeshLookup, PicksTheNearerOfStackedPolygons)
{
    struct Case { float y; std::int32_t node; float distance; };
    // The distance is the height gap without its sign: at y = 3 the lower square is 3 away and the
    // upper 1, and at y = -1 the lower wins with 1 against 5.
    for (const Case& c : {Case{1.0f, 0, 1.0f}, Case{3.0f, 1, 1.0f}, Case{6.0f, 1, 2.0f}, Case{-1.0f, 0, 1.0f}}) {
        float distance = -1.0f;
        const NavNode* node = mesh.findNode(Vector(1.0f, c.y, 1.0f), distance);
        ASSERT_NE(node, nullptr) << c.y;
        EXPECT_EQ(node->id, c.node) << c.y;
        EXPECT_FLOAT_EQ(distance, c.distance) << c.y;
    }
}

TEST_F(NavMeshLookup, BoxEdgeCountsAsInsideAndOutsideFallsBackToNearest)
{
    float distance = 0.0f;
    EXPECT_NE(mesh.findNode(Vector(4.0f, 0.5f, 2.0f), distance), nullptr);
    EXPECT_TRUE(mesh.isOnMap(Vector(10.0f, 0.0f, 11.0f)));

    // The marker value shows that a failed lookup leaves the output untouched.
    distance = 42.0f;
    const Vector outside(7.0f, 0.0f, 11.0f);
    EXPECT_EQ(mesh.findNode(outside, distance), nullptr);
    EXPECT_EQ(distance, 42.0f);
    EXPECT_FALSE(mesh.isOnMap(outside));
    const NavNode* nearest = mesh.findNearestNode(outside, distance);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->id, 2);
    // From x = 7 the far square begins 3 away at x = 10, while the stacked ones are 3 off in x and
    // 7 in z, about 7.6 in all.
    EXPECT_FLOAT_EQ(distance, 3.0f);

    NavMesh empty;
    EXPECT_EQ(empty.findNearestNode(outside, distance), nullptr);
}

TEST_F(NavMeshLookup, AppendedNodesWithBrokenRunsAreIgnored)
{
    // The box covers each queried point and the index run ends far past the list, so this node
    // would be a candidate in both lookups if its run were not checked.
    NavNode broken;
    broken.firstIndex = 0;
    broken.endIndex = 1000;
    broken.maximum = Vector(100.0f, 100.0f, 100.0f);
    broken.minimum = Vector(-100.0f, -100.0f, -100.0f);
    mesh.nodes.push_back(broken);
    float distance = 0.0f;
    const NavNode* node = mesh.findNode(Vector(1.0f, 1.0f, 1.0f), distance);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->id, 0);
    EXPECT_EQ(mesh.findNearestNode(Vector(7.0f, 0.0f, 11.0f), distance)->id, 2);
}

} // namespace
} // namespace quarn::navigation::test

namespace quarn::navigation::test {
namespace {

using quarn::math::Vector;

// Generous voxels keep the builds small.
RecastConfiguration coarse()
{
    RecastConfiguration c;
    c.rcCs = 0.25f;
    c.rcCh = 0.25f;
    c.agentRadius = 0.5f;
    return c;
}

float totalArea(const NavMesh& mesh)
{
    float area = 0.0f;
    for (const NavNode& node : mesh.nodes)
        area += node.area;
    return area;
}

TEST(NavMeshBuild, FloorTakesBoundsFromGeometryAndIsErodedByTheRadius)
{
    NavMesh mesh;
    mesh.build({floorNode(0.0f, 0.0f, 10.0f, 10.0f)}, coarse());
    EXPECT_FLOAT_EQ(mesh.minimum.x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.maximum.z, 10.0f);
    ASSERT_FALSE(mesh.nodes.empty());
    // Eroded by the radius (and Recast's border cell) on every side.
    EXPECT_GT(totalArea(mesh), 64.0f);
    // A strip of 0.5 lost on each side leaves 9 x 9 = 81. The lower limit of 64 is 8 x 8, which
    // leaves room for further cells lost at the edges.
    EXPECT_LT(totalArea(mesh), 81.5f);
    EXPECT_TRUE(mesh.isOnMap(Vector(5.0f, 0.0f, 5.0f)));
    EXPECT_FALSE(mesh.isOnMap(Vector(0.1f, 0.0f, 0.1f)));
    for (const NavNode& node : mesh.nodes)
        EXPECT_EQ(node.island, 1);
}

TEST(NavMeshBuild, TwoSeparateFloorsMakeTwoIslands)
{
    NavMesh mesh;
    mesh.build({floorNode(0.0f, 0.0f, 6.0f, 6.0f), floorNode(10.0f, 0.0f, 16.0f, 6.0f)}, coarse());
    float distance = 0.0f;
    const NavNode* left = mesh.findNode(Vector(3.0f, 0.0f, 3.0f), distance);
    const NavNode* right = mesh.findNode(Vector(13.0f, 0.0f, 3.0f), distance);
    ASSERT_TRUE(left && right);
    EXPECT_NE(left->island, right->island);
}

TEST(NavMeshBuild, RasterisesWithTheNodesOwnMatrixOnly)
{
    quarn::core::RefPtr<quarn::objects::Node> parent = new quarn::objects::Node;
    parent->setTranslationXYZ(100.0f, 0.0f, 0.0f);
    quarn::core::RefPtr<quarn::objects::Node> floor = floorNode(0.0f, 0.0f, 6.0f, 6.0f);
    floor->setTranslationXYZ(2.0f, 0.0f, 0.0f);
    parent->addChild(floor.get());
    NavMesh mesh;
    // The preset bounds cover the floor at x 2 to 8, where its own matrix puts it; with the
    // parent's shift it would lie at 102 to 108, outside them. The miss at x = 1 shows that the
    // floor's own shift was applied, as an unmoved floor would cover that point.
    mesh.minimum = Vector(0.0f, -1.0f, 0.0f);
    mesh.maximum = Vector(10.0f, 1.0f, 10.0f);
    mesh.build({floor}, coarse());
    EXPECT_TRUE(mesh.isOnMap(Vector(5.0f, 0.0f, 3.0f)));
    EXPECT_FALSE(mesh.isOnMap(Vector(1.0f, 0.0f, 3.0f)));
}

TEST(NavMeshBuild, BrokenTrianglesAreDroppedBeforeRecast)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> positions = rectangle(0.0f, 0.0f, 10.0f, 10.0f);
    positions.insert(positions.end(), {nan, 0.0f, 0.0f, 1e30f, 0.0f, 0.0f});
    // A NaN corner, an index past the vertices, and the floor itself.
    auto node = geometryNode(positions, {0, 1, 4, 0, 2, 99, 0, 1, 2, 0, 2, 3});
    NavMesh mesh;
    // Set by hand so that the stray vertices have no say in the bounds, and given to both meshes
    // so that their grids match and the areas can be compared.
    mesh.minimum = Vector(0.0f, -1.0f, 0.0f);
    mesh.maximum = Vector(10.0f, 1.0f, 10.0f);
    mesh.build({node}, coarse());
    NavMesh clean;
    clean.minimum = mesh.minimum;
    clean.maximum = mesh.maximum;
    clean.build({floorNode(0.0f, 0.0f, 10.0f, 10.0f)}, coarse());
    EXPECT_GT(totalArea(mesh), 64.0f);
    EXPECT_FLOAT_EQ(totalArea(mesh), totalArea(clean));
}

TEST(NavMeshBuild, OversizedGridThrowsBeforeAllocating)
{
    struct Case { float extent; float cs; };
    // The first grid is 80000 by 4, just 320000 cells, so its length alone must be refused; the
    // second is 12000 by 12000 and is refused for its total.
    for (const Case& c : {Case{20000.0f, 0.25f} /* 80000 cells on x */, Case{3000.0f, 0.25f} /* 144M cells */}) {
        NavMesh mesh;
        mesh.minimum = Vector(0.0f, 0.0f, 0.0f);
        mesh.maximum = Vector(c.extent, 1.0f, c.extent > 10000.0f ? 1.0f : c.extent);
        RecastConfiguration config = coarse();
        config.rcCs = c.cs;
        try {
            mesh.build({}, config);
            FAIL() << c.extent;
        } catch (const quarn::core::Exception& e) {
            EXPECT_EQ(e.getMessage(), "Navigation grid too large.");
        }
        EXPECT_TRUE(mesh.nodes.empty());
    }
}

TEST(NavMeshBuild, GeometryWithoutDepthBuildsNothing)
{
    // A wall standing in the plane z = 0: its bounds give a grid no cell deep.
    auto wall = geometryNode({0.0f, 0.0f, 0.0f, 7.0f, 1.0f, 0.0f, 0.0f, 2.0f, 0.0f}, {0, 1, 2});
    NavMesh mesh;
    // The flat wall is not an error: the build returns normally, keeps the derived bounds and
    // leaves the mesh empty.
    mesh.build({wall}, coarse());
    EXPECT_FLOAT_EQ(mesh.maximum.x, 7.0f);
    EXPECT_TRUE(mesh.nodes.empty());
    EXPECT_TRUE(mesh.portals.empty());
    EXPECT_FALSE(mesh.isOnMap(Vector(1.0f, 0.0f, 0.0f)));
}

TEST(NavMeshDebug, DrawsFanTrianglesAndEdges)
{
    NavMesh mesh;
    lCorridor(mesh);
    quarn::core::RefPtr<quarn::objects::Visual> visual = mesh.createDebugMesh();
    ASSERT_EQ(visual->getSubMeshes().size(), 2u);
    EXPECT_EQ(visual->getVertexBuffer()->getVertexCount(), 8u);
    // Three quads give two fan triangles each, 18 indices, and four edges each, 24 indices; an
    // edge shared by two polygons is counted twice.
    EXPECT_EQ(visual->getSubMeshes()[0]->getIndexBuffer()->getIndexCount(), 3u * 2u * 3u);
    EXPECT_EQ(visual->getSubMeshes()[1]->getIndexBuffer()->getPrimitiveType(), quarn::graphics::IndexBuffer::LINE_LIST);
    EXPECT_EQ(visual->getSubMeshes()[1]->getIndexBuffer()->getIndexCount(), 3u * 4u * 2u);

    // The new index 500 points past the 8 vertices, and it belongs to a polygon only once the last
    // node's run is lengthened to take it in.
    mesh.indices.push_back(500);
    mesh.nodes.back().endIndex += 1;
    EXPECT_THROW(quarn::core::RefPtr<quarn::objects::Visual>(mesh.createDebugMesh()), quarn::core::Exception);
}

} // namespace
} // namespace quarn::navigation::test
