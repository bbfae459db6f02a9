/*
 * Registers the navigation settings, the mesh with its nodes and portals, and the route. MeshList
 * turns a vector member of NavMesh into a container property: its counter, iterator and adder are
 * handed the owning mesh as a Value on each call and reach the vector through one shared accessor.
 * None of these helpers keeps a pointer to a mesh, and the iterator's position is the one piece of
 * state they hold.
 */
#include <cstddef>
#include <vector>

#include "quarn/navigation/navmesh.h"
#include "quarn/navigation/route.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/navigation/navigationreflectors.h"

namespace quarn::navigationreflectors {

using quarn::navigation::NavMesh;
using quarn::navigation::NavNode;
using quarn::navigation::NavPortal;
using quarn::navigation::RecastConfiguration;
using quarn::navigation::Route;
using quarn::reflect::Value;

namespace {

// A mesh's node or portal list: counted, iterated and appended to by copy;
// nothing is ever removed from a built mesh.
template <typename Element, std::vector<Element> NavMesh::*List>
struct MeshList
{
    // List is a template argument, so nodes and portals each get helper classes of their own. The
    // owner must hold a NavMesh, as its pointer is followed at once.
    static std::vector<Element>& of(const Value& owner) { return owner.getPointer<NavMesh>()->*List; }

    class Counter : public quarn::reflect::ElementCounter
    {
    public:
        unsigned count(const Value& owner) const override { return unsigned(of(owner).size()); }
        bool empty(const Value& owner) const override { return of(owner).empty(); }
    };

    class Iterator : public quarn::reflect::ElementIterator
    {
    public:
        // Returns the element at the current position, then steps on. With two elements, the calls
        // give list[0], list[1] and then an empty Value, and the position stays at 2.
        Value next(const Value& owner) override
        {
            std::vector<Element>& list = of(owner);
            if (m_position >= list.size())
                return Value();
            return Value(list[m_position++]);
        }
        // The size is read afresh on each call, so elements appended during an iteration are
        // reached too.
        bool hasNext(const Value& owner) override { return m_position < of(owner).size(); }
        quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<Element>(); }
        // The clone starts at the first element, whatever the position of this iterator.
        quarn::reflect::ElementIterator* clone() const override { return new Iterator; }

    private:
        // An index and not a vector iterator, so it stays usable when an append makes the vector
        // reallocate.
        std::size_t m_position = 0;
    };

    class Adder : public quarn::reflect::ElementAdder
    {
    public:
        void add(const Value& owner, const Value& element) const override
        {
            // A null pointer adds nothing and raises no error. Otherwise the mesh gets its own
            // copy, and later changes to the caller's element do not reach it.
            if (const Element* copy = element.getPointer<Element>())
                of(owner).push_back(*copy);
        }
    };

    // Both calls return without an error, so a caller that clears the list and then refills it
    // appends to the old elements.
    class Remover : public quarn::reflect::ElementRemover
    {
    public:
        void remove(const Value&, const Value&) const override {}
        void clear(const Value&) const override {}
    };

    static void add(quarn::reflect::ReflectorBase& reflector, const char* name)
    {
        quarn::reflect::addContainerProperty(reflector, name, new Iterator, new Counter, new Adder, new Remover);
    }
};

} // namespace

quarn::reflect::Type* reflectRecastConfiguration()
{
    quarn::reflect::Reflector<RecastConfiguration> reflector("quarn::navigation::RecastConfiguration");
    reflector.constructor<>()
        .property("agentHeight", &RecastConfiguration::agentHeight)
        .property("agentMaxClimb", &RecastConfiguration::agentMaxClimb)
        .property("agentRadius", &RecastConfiguration::agentRadius)
        .property("agentSlopeAngle", &RecastConfiguration::agentSlopeAngle)
        .property("rcCs", &RecastConfiguration::rcCs)
        .property("rcCh", &RecastConfiguration::rcCh);
    return reflector.type();
}

quarn::reflect::Type* reflectNavMesh()
{
    // The two element types are registered ahead of the mesh, because the iterators of its lists
    // report their type through typeOf<Element>().
    quarn::reflect::Reflector<NavNode> node("quarn::navigation::NavNode");
    node.constructor<>().property("id", &NavNode::id);
    quarn::reflect::Reflector<NavPortal> portal("quarn::navigation::NavPortal");
    portal.constructor<>();

    quarn::reflect::Reflector<NavMesh> reflector("quarn::navigation::NavMesh");
    reflector.base<quarn::core::RefCounted>()
        .constructor<>()
        .property("minimum", &NavMesh::minimum)
        .property("maximum", &NavMesh::maximum)
        .method("isOnMap", &NavMesh::isOnMap);
    MeshList<NavNode, &NavMesh::nodes>::add(reflector, "nodes");
    MeshList<NavPortal, &NavMesh::portals>::add(reflector, "portals");
    reflector.refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectRoute()
{
    // Registers methods alone, so a route has no reflected constructor and no properties.
    quarn::reflect::Reflector<Route> reflector("quarn::navigation::Route");
    reflector.method("create", &Route::create)
        .method("getNextWaypoint", &Route::getNextWaypoint)
        .method("reachDestination", &Route::reachDestination)
        .method("createDebugRoute", &Route::createDebugRoute);
    return reflector.type();
}

void reflectNavigation()
{
    reflectRecastConfiguration();
    reflectNavMesh();
    reflectRoute();
}

} // namespace quarn::navigationreflectors
