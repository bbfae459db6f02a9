/*
 * Registers the mesh seeders and the crowd visuals with their controller. Seeders stand apart,
 * while the crowds form a tree: Crowd is a Visual, InstanceCrowd and the point and quad sprite
 * crowds extend it, and BillboardCrowd extends InstanceCrowd. reflectCrowds describes the shared
 * bases, so it has to run before reflectSpriteCrowds.
 */
#include "quarn/core/refcounted.h"
#include "quarn/core/updateable.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/visuals/visualsreflectors.h"
#include "quarn/scene/terrain/terrain.h"
#include "quarn/visuals/crowd.h"
#include "quarn/visuals/meshseeder.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "quarn/visuals/spritecrowds.h"

namespace quarn::visualsreflectors {

using quarn::objects::Visual;
using quarn::reflect::Reflector;
using namespace quarn::visuals;

void reflectMeshSeeders()
{
    // The base carries "count" and seed() but no constructor; TerrainMeshSeeder below is the
    // creatable kind and adds its terrain settings to them.
    Reflector<MeshSeeder>("quarn::visuals::MeshSeeder")
        .property("count", &MeshSeeder::getCount, &MeshSeeder::setCount)
        .method("seed", &MeshSeeder::seed);
    Reflector<TerrainMeshSeeder>("quarn::visuals::TerrainMeshSeeder")
        .base<MeshSeeder>()
        .constructor<>()
        .property("offset", &TerrainMeshSeeder::getOffset, &TerrainMeshSeeder::setOffset)
        .property("terrain", &TerrainMeshSeeder::getTerrain, &TerrainMeshSeeder::setTerrain)
        .property("intersectionCount", &TerrainMeshSeeder::getIntersectionCount,
            &TerrainMeshSeeder::setIntersectionCount);
}

quarn::reflect::Type* reflectCrowds()
{
    // The controller has two bases, one for updating and one for reference counting, and each
    // needs its own base call.
    Reflector<CrowdController>("quarn::visuals::CrowdController")
        .base<quarn::core::Updateable>()
        .base<quarn::core::RefCounted>()
        .refPtr();
    // The "controller" property is described on this base and not repeated by the crowds below. No
    // constructor is given, so a creatable crowd comes from a derived type.
    Reflector<Crowd>("quarn::visuals::Crowd")
        .base<Visual>()
        .property("controller", &Crowd::getController, &Crowd::setController)
        .refPtr();
    // Of the three types registered here, this is the one whose Type pointer is returned. The
    // second constructor is the copy constructor, with the source object named "other".
    return Reflector<InstanceCrowd>("quarn::visuals::InstanceCrowd")
        .base<Crowd>()
        .constructor<>()
        .constructor<const InstanceCrowd&>({"other"})
        .property("visual", &InstanceCrowd::getVisual, &InstanceCrowd::setVisual)
        .refPtr()
        .type();
}

void reflectSpriteCrowds()
{
    Reflector<BillboardCrowd>("quarn::visuals::BillboardCrowd")
        .base<InstanceCrowd>()
        .constructor<>()
        .constructor<const BillboardCrowd&>({"other"})
        .refPtr();
    // Sets vertexFormat and pointSize as properties, while the distance attenuation has a setter
    // alone and is therefore a method.
    Reflector<PointSpriteCrowd>("quarn::visuals::PointSpriteCrowd")
        .base<Crowd>()
        .constructor<>()
        .property("vertexFormat", &PointSpriteCrowd::getVertexFormat, &PointSpriteCrowd::setVertexFormat)
        .property("pointSize", &PointSpriteCrowd::getPointSize, &PointSpriteCrowd::setPointSize)
        .method("setDistanceAttenuation", &PointSpriteCrowd::setDistanceAttenuation)
        .refPtr();
    Reflector<QuadSpriteCrowd>("quarn::visuals::QuadSpriteCrowd").base<Crowd>().constructor<>().refPtr();
}

} // namespace quarn::visualsreflectors
