/*
 * Checks routes across a mesh of three polygons forming an L: which polygons are crossed, where
 * the path bends, and what callers get while following it. Each test gets a fresh mesh from the
 * fixture, asks for a route between two points and looks at its polygons, portals, waypoints or
 * answers to later queries.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quarn/graphics/vertexbuffer.h"
#include "quarn/navigation/route.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "tests/quarn/navigation/navfixtures.h"
#include "tests/quarn/navigation/navgeometry.h"

namespace quarn::navigation::test {
namespace {

using quarn::math::Vector;

void expectNear(const Vector& a, const Vector& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class RouteTest : public ::testing::Test
{
protected:
    void SetUp() override { lCorridor(mesh); }
    NavMesh mesh;
};

TEST_F(RouteTest, OnePolygonGivesStartAndEnd)
{
    const Vector start(0.5f, 0.0f, 0.5f, 7.0f);
    const Route route = Route::create(mesh, start, Vector(1.5f, 0.0f, 1.5f), 0.25f);
    EXPECT_EQ(route.nodes, std::vector<std::int32_t>{0});
    EXPECT_TRUE(route.portals.empty());
    ASSERT_EQ(route.waypoints.size(), 2u);
    // The ends are kept as given, w included.
    EXPECT_EQ(route.waypoints[0].w, 7.0f);
}

TEST_F(RouteTest, StraightThroughOnePortal)
{
    const Route route = Route::create(mesh, Vector(1.0f, 0.0f, 1.0f), Vector(3.0f, 0.0f, 1.5f), 0.25f);
    // The line crosses the portal at z = 1.25, inside it even after 0.25 is taken off both ends,
    // so no corner is added.
    EXPECT_EQ(route.nodes, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(route.portals.size(), 1u);
    EXPECT_EQ(route.waypoints.size(), 2u);
}

TEST_F(RouteTest, LCorridorTurnsAtThePortalEndWithTheMargin)
{
    // The straight line would pass x = 2 at z = 3, beyond the portal's end at z = 2, so the path
    // must bend at the inner corner (2, 2). The margin moves the bend into the corridor along x,
    // to about 2.25 for a margin of 0.25.
    struct Case { float margin; float inset; };
    for (const Case& c : {Case{0.25f, 0.25f + 2e-5f}, Case{0.0f, 2e-5f}}) {
        const Vector start(1.0f, 0.0f, 1.0f);
        const Vector end(3.0f, 0.0f, 5.0f);
        const Route route = Route::create(mesh, start, end, c.margin);
        EXPECT_EQ(route.nodes, (std::vector<std::int32_t>{0, 1, 2}));
        ASSERT_EQ(route.portals.size(), 2u);
        ASSERT_EQ(route.waypoints.size(), 3u) << c.margin;
        expectNear(route.waypoints[1], Vector(2.0f + c.inset, 0.0f, 2.0f));
        EXPECT_EQ(route.waypoints[1].w, 1.0f);
        expectNear(route.waypoints[2], end);
        EXPECT_GE(route.searchTime, 0.0);

        // Away from the start the next waypoint is the corner; within the
        // distance of the start it is already the one after; in the last leg
        // it is the end.
        expectNear(route.getNextWaypoint(Vector(0.5f, 0.0f, 0.5f), 0.1f), route.waypoints[1]);
        expectNear(route.getNextWaypoint(Vector(1.0f, 0.0f, 1.0f), 0.1f), end);
        expectNear(route.getNextWaypoint(Vector(3.0f, 0.0f, 4.0f), 0.1f), end);
        // A point off the map yields a zero position here, whereas creating a route falls back to
        // the nearest polygon.
        expectNear(route.getNextWaypoint(Vector(50.0f, 0.0f, 50.0f), 0.1f), Vector(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(RouteTest, StartOffTheMeshUsesTheNearestPolygon)
{
    const Vector start(-1.0f, 0.0f, 1.0f);
    const Route route = Route::create(mesh, start, Vector(3.0f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(route.nodes.front(), 0);
    // The search starts from the nearest polygon, but the first waypoint stays at x = -1.
    expectNear(route.waypoints.front(), start);
}

TEST_F(RouteTest, DifferentIslandsGiveNoSearch)
{
    const std::vector<std::uint16_t> far = {20, 0, 20, 20, 0, 22, 22, 0, 22};
    // A second conversion appends to the mesh, with indices counted from its own vertex list, so
    // the triangle becomes the last node.
    convertPolygons(mesh, far, {{0, 1, 2}});
    ASSERT_EQ(mesh.nodes.back().island, 2);
    const Route route = Route::create(mesh, Vector(1.0f, 0.0f, 1.0f), Vector(20.5f, 0.0f, 21.0f), 0.25f);
    EXPECT_TRUE(route.nodes.empty());
    EXPECT_TRUE(route.portals.empty());
    // The start and end are still given as waypoints, so it is the empty polygon list, not an
    // empty path, that shows there is no connection.
    EXPECT_EQ(route.waypoints.size(), 2u);
    EXPECT_EQ(route.searchTime, 0.0);
}

TEST_F(RouteTest, ReachDestinationIsStrict)
{
    Route route = Route::create(mesh, Vector(1.0f, 0.0f, 1.0f), Vector(3.0f, 0.0f, 1.0f), 0.25f);
    // The destination is exactly 2 away, and a distance equal to the limit does not count as
    // reached.
    EXPECT_FALSE(route.reachDestination(Vector(1.0f, 0.0f, 1.0f), 2.0f));
    EXPECT_TRUE(route.reachDestination(Vector(1.0f, 0.0f, 1.0f), 2.001f));
}

TEST_F(RouteTest, SurvivesTheMeshListsGrowing)
{
    const Route route = Route::create(mesh, Vector(1.0f, 0.0f, 1.0f), Vector(3.0f, 0.0f, 5.0f), 0.25f);
    // Appending reallocates the lists, as the reflected add does.
    for (int i = 0; i < 100; ++i) {
        NavPortal junk;
        // Leads to a node that does not exist, as the mesh grows to just 103 nodes.
        junk.to = 1000;
        mesh.portals.push_back(junk);
        mesh.nodes.push_back(NavNode());
    }
    // A portal run that reaches past the list only follows portals that exist.
    mesh.nodes[2].endPortal = mesh.nodes[2].firstPortal + 1000;
    expectNear(route.getNextWaypoint(Vector(0.5f, 0.0f, 0.5f), 0.1f), route.waypoints[1]);
    const Route again = Route::create(mesh, Vector(1.0f, 0.0f, 1.0f), Vector(3.0f, 0.0f, 5.0f), 0.25f);
    EXPECT_EQ(again.nodes, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(RouteTest, DebugRouteIsARedLineStrip)
{
    const Route route = Route::create(mesh, Vector(1.0f, 0.0f, 1.0f), Vector(3.0f, 0.0f, 5.0f), 0.25f);
    quarn::core::RefPtr<quarn::objects::Visual> visual = route.createDebugRoute();
    EXPECT_EQ(visual->getVertexBuffer()->getVertexCount(), 3u);
    ASSERT_EQ(visual->getSubMeshes().size(), 1u);
    EXPECT_EQ(visual->getSubMeshes()[0]->getIndexBuffer()->getPrimitiveType(),
              quarn::graphics::IndexBuffer::LINE_STRIP);
    EXPECT_EQ(visual->getSubMeshes()[0]->getIndexBuffer()->getIndexCount(), 3u);
}

} // namespace
} // namespace quarn::navigation::test
