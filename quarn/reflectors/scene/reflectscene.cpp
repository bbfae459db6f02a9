/*
 * Registers the picking classes and spatial graphs of the scene module, and drives the module's
 * other registrations. reflectScene is the entry point: it calls the functions defined here first,
 * then those for nodes, terrain, uniforms and scene files.
 */
#include "quarn/graphics/shader.h"
#include "quarn/math/ray.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflectors/scene/scenereflectors.h"
#include "quarn/scene/intersector.h"

namespace quarn::scenereflectors {

using quarn::scene::Intersection;
using quarn::scene::Intersector;

quarn::reflect::Type* reflectIntersection()
{
    // The properties are bound with a single member pointer and no setter function, unlike the
    // getter and setter pairs used for nodes.
    return quarn::reflect::Reflector<Intersection>("quarn::scene::Intersection")
        .property("distance", &Intersection::distance)
        .property("position", &Intersection::position)
        .property("normal", &Intersection::normal)
        .property("frontFacing", &Intersection::frontFacing)
        .property("node", &Intersection::node)
        .property("shader", &Intersection::shader)
        .type();
}

quarn::reflect::Type* reflectIntersector()
{
    // The list is a nested container type, so it is registered separately under its qualified name
    // before the class that declares it.
    quarn::reflect::registerContainerType<Intersector::IntersectionList>("quarn::scene::Intersector::IntersectionList");
    return quarn::reflect::Reflector<Intersector>("quarn::scene::Intersector")
        .base<quarn::objects::Visitor>()
        .constructor<const quarn::math::Ray&>({"ray"})
        .method("nearestIntersection", &Intersector::nearestIntersection)
        .method("intersections", &Intersector::intersections)
        .refPtr()
        .type();
}

void reflectSpatialGraphs()
{
    // No Type pointer is needed here, so the reflectors are temporaries that end with their
    // statements. SpatialGraph goes first because Quadtree names it as base, and neither gets a
    // constructor.
    quarn::reflect::Reflector<quarn::scene::SpatialGraph>("quarn::scene::SpatialGraph")
        .base<quarn::core::RefCounted>();
    quarn::reflect::Reflector<quarn::scene::Quadtree>("quarn::scene::Quadtree").base<quarn::scene::SpatialGraph>();
}

void reflectScene()
{
    // TerrainPatch precedes Terrain, whose patch list holds it. The scene type precedes
    // reflectSceneFiles, which binds a serializer to Scene.
    reflectIntersection();
    reflectIntersector();
    reflectSpatialGraphs();
    reflectInfinitude();
    reflectSpriteNode();
    reflectTerrainPatch();
    reflectTerrain();
    reflectSceneUniforms();
    reflectSceneType();
    reflectSceneResource();
    reflectSceneFiles();
}

} // namespace quarn::scenereflectors
