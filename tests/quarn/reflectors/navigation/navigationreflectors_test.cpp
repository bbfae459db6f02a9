/*
 * Checks a navigation mesh's node and portal lists as reached through reflection, by property
 * name. A corridor fixture fills the mesh, the container annotation of a property supplies the
 * counter, iterator, adder and remover, and the mesh is handed to each of them as a Value owner.
 * The first test only reads the lists. The second grows them under an existing route, then
 * compares that route and a new search with results taken before the growth.
 */
#include <gtest/gtest.h>

#include "quarn/navigation/navmesh.h"
#include "quarn/navigation/route.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "tests/quarn/navigation/navfixtures.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::math::Vector;
using quarn::navigation::NavMesh;
using quarn::navigation::NavNode;
using quarn::navigation::NavPortal;
using quarn::navigation::Route;
using quarn::reflect::ContainerAnnotation;
using quarn::reflect::Value;

// Searches only the properties NavMesh declares itself. An unknown type or property gives null, so
// the tests assert on the result before they use it.
const ContainerAnnotation* containerOf(const char* name)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::navigation::NavMesh");
    if (!type)
        return nullptr;
    const quarn::reflect::Property* property = type->findOwnProperty(name);
    return property ? property->annotationSet().containerAnnotation() : nullptr;
}

TEST(NavigationReflectorsTest, NodesAndPortalsAreCountedAndIteratedInOrder)
{
    quarn::core::RefPtr<NavMesh> mesh = new NavMesh;
    quarn::navigation::test::lCorridor(*mesh);
    const Value owner(mesh.get());
    const ContainerAnnotation* nodes = containerOf("nodes");
    const ContainerAnnotation* portals = containerOf("portals");
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(portals, nullptr);

    EXPECT_EQ(nodes->elementCounter()->count(owner), 3u);
    EXPECT_FALSE(nodes->elementCounter()->empty(owner));
    // The walk advances a clone owned by this test, so the iterator held by the annotation is left
    // as it was.
    std::unique_ptr<quarn::reflect::ElementIterator> each(nodes->elementIterator()->clone());
    std::int32_t expected = 0;
    while (each->hasNext(owner)) {
        const Value element = each->next(owner);
        ASSERT_NE(element.getPointer<NavNode>(), nullptr);
        EXPECT_EQ(element.getPointer<NavNode>()->id, expected++);
    }
    // The loop would also pass on a list with no elements; ending at 3 proves that ids 0, 1 and 2
    // were all visited.
    EXPECT_EQ(expected, 3);
    EXPECT_TRUE(each->next(owner).empty()) << "past the end answers nothing";

    // Each shared edge is a portal from both of its sides.
    EXPECT_EQ(portals->elementCounter()->count(owner), 4u);
    std::unique_ptr<quarn::reflect::ElementIterator> edges(portals->elementIterator()->clone());
    while (edges->hasNext(owner)) {
        const Value element = edges->next(owner);
        const NavPortal* portal = element.getPointer<NavPortal>();
        ASSERT_NE(portal, nullptr);
        EXPECT_NE(portal->from, portal->to);
    }

    NavMesh empty;
    EXPECT_TRUE(nodes->elementCounter()->empty(Value(&empty)));
}

TEST(NavigationReflectorsTest, AppendingThroughReflectionLeavesEarlierRoutesSound)
{
    quarn::core::RefPtr<NavMesh> mesh = new NavMesh;
    quarn::navigation::test::lCorridor(*mesh);
    const Value owner(mesh.get());
    const ContainerAnnotation* nodes = containerOf("nodes");
    const ContainerAnnotation* portals = containerOf("portals");
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(portals, nullptr);

    const Vector start(1.0f, 0.0f, 1.0f);
    const Vector end(3.0f, 0.0f, 5.0f);
    Route route = Route::create(*mesh, start, end, 0.1f);
    ASSERT_EQ(route.nodes.size(), 3u);
    // The waypoints are copied out, and the next waypoint is read, before the lists grow, so both
    // serve as the baseline for the checks below.
    const std::vector<Vector> waypoints = route.waypoints;
    const Vector next = route.getNextWaypoint(start, 0.5f);

    // Enough appends to move both lists; the copies carry ids and portal
    // runs that point nowhere sensible.
    NavNode stray = mesh->nodes[1];
    stray.id = 9999;
    stray.firstPortal = -5;
    stray.endPortal = 4000;
    NavPortal loose = mesh->portals[0];
    loose.to = 12345;
    for (int i = 0; i < 64; ++i) {
        nodes->elementAdder()->add(owner, Value(stray));
        portals->elementAdder()->add(owner, Value(loose));
    }
    // The corridor starts with 3 nodes and 4 portals, so 64 appends to each give 67 and 68.
    EXPECT_EQ(nodes->elementCounter()->count(owner), 67u);
    EXPECT_EQ(portals->elementCounter()->count(owner), 68u);
    EXPECT_EQ(mesh->nodes.back().id, 9999);

    // Removing does nothing: a built mesh only grows.
    nodes->elementRemover()->clear(owner);
    portals->elementRemover()->remove(owner, Value(loose));
    EXPECT_EQ(mesh->nodes.size(), 67u);
    EXPECT_EQ(mesh->portals.size(), 68u);

    // The old route still reads its polygons through the grown lists.
    const Vector again = route.getNextWaypoint(start, 0.5f);
    EXPECT_FLOAT_EQ(again.x, next.x);
    EXPECT_FLOAT_EQ(again.z, next.z);
    // The start at x 1, z 1 lies about 4.47 from the end at x 3, z 5, far outside the 0.1
    // tolerance.
    EXPECT_FALSE(route.reachDestination(start, 0.1f));

    // A new search crosses the same polygons and never follows the strays.
    Route fresh = Route::create(*mesh, start, end, 0.1f);
    // The sizes must match before the loop, because it indexes both lists by the old count.
    ASSERT_EQ(fresh.waypoints.size(), waypoints.size());
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        EXPECT_FLOAT_EQ(fresh.waypoints[i].x, waypoints[i].x) << i;
        EXPECT_FLOAT_EQ(fresh.waypoints[i].z, waypoints[i].z) << i;
    }
}

} // namespace
