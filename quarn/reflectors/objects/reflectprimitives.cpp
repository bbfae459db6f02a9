/*
 * Describes the ready-made shapes to the reflection system, with the constructors, sizes and
 * settings that reflection code can use, and runs these registrations together with those of the
 * simpler visuals. Each shape described here has Visual as its base and is built up by calls on
 * one Reflector. The name lists passed with the constructors follow the order of the parameter
 * types, one name for each, so the two must be changed together. reflectPrimitives is the entry
 * point that runs the whole set.
 */
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/box.h"
#include "quarn/objects/cylinder.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/sphere.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/objects/primitivesreflectors.h"

namespace quarn::objectsreflectors {

using quarn::objects::Box;
using quarn::objects::Cylinder;
using quarn::objects::Grid;
using quarn::objects::Sphere;
using quarn::objects::Visual;

quarn::reflect::Type* reflectBox()
{
    // The five constructors take 0, 1, 2, 3 and 6 arguments, so the count alone tells them apart.
    // The segment counts have no property here and are offered only as constructor arguments.
    return quarn::reflect::Reflector<Box>("quarn::objects::Box")
        .base<Visual>()
        .constructor<>()
        .constructor<float>({"size"})
        .constructor<float, std::uint32_t>({"size", "segments"})
        .constructor<float, float, float>({"width", "height", "depth"})
        .constructor<float, float, float, std::uint32_t, std::uint32_t, std::uint32_t>(
            {"width", "height", "depth", "wSegm", "hSegm", "dSegm"})
        .property("width", &Box::getWidth, &Box::setWidth)
        .property("height", &Box::getHeight, &Box::setHeight)
        .property("depth", &Box::getDepth, &Box::setDepth)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCylinder()
{
    // The second argument is the height in one constructor and the side count in the other, so
    // arguments cannot be carried over by position.
    return quarn::reflect::Reflector<Cylinder>("quarn::objects::Cylinder")
        .base<Visual>()
        .constructor<>()
        .constructor<float, float>({"radius", "height"})
        .constructor<float, std::uint32_t, std::uint32_t, float, std::uint32_t>(
            {"radius", "sides", "capSegment", "height", "hSegment"})
        .property("radius", &Cylinder::getRadius, &Cylinder::setRadius)
        .property("height", &Cylinder::getHeight, &Cylinder::setHeight)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectGrid()
{
    quarn::reflect::Reflector<Grid> reflector("quarn::objects::Grid");
    reflector.base<Visual>()
        .constructor<>()
        .constructor<float, float, std::uint32_t, std::uint32_t>({"width", "height", "widthPoints", "heightPoints"});
    reflector.enumeration<Grid::Plane>("quarn::objects::Grid::Plane",
        {{"PLANE_XY", Grid::PLANE_XY}, {"PLANE_XZ", Grid::PLANE_XZ}, {"PLANE_YZ", Grid::PLANE_YZ}});
    // The dimensions and point counts are registered with getters only, so a property write cannot
    // change them.
    reflector.method("setSize", &Grid::setSize)
        .method("setResolution", &Grid::setResolution)
        .method("setTextureCoordTransform", &Grid::setTextureCoordTransform)
        .method("setPositionTransform", &Grid::setPositionTransform)
        .property("plane", &Grid::getPlane, &Grid::setPlane)
        .property("vertexFormat", &Grid::getVertexFormat, &Grid::setVertexFormat)
        .property("width", &Grid::getWidth)
        .property("height", &Grid::getHeight)
        .property("widthPoints", &Grid::getWidthPoints)
        .property("heightPoints", &Grid::getHeightPoints)
        .property("pointCount", &Grid::getPointCount)
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectSphere()
{
    return quarn::reflect::Reflector<Sphere>("quarn::objects::Sphere")
        .base<Visual>()
        .constructor<>()
        .constructor<float>({"radius"})
        .constructor<float, std::int32_t>({"radius", "segments"})
        .property("radius", &Sphere::getRadius, &Sphere::setRadius)
        .property("segments", &Sphere::getSegments, &Sphere::setSegments)
        .refPtr()
        .type();
}

void reflectPrimitives()
{
    reflectBox();
    reflectCylinder();
    // Grid goes ahead of ViewGrid, which names it as its base type.
    reflectGrid();
    reflectSphere();
    reflectArrow();
    reflectBorderBox();
    reflectViewGrid();
}

} // namespace quarn::objectsreflectors
