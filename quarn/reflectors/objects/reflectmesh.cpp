/*
 * Describes Mesh, its resource and its importer to the reflection system, each through one chained
 * Reflector expression that ends by returning the finished type.
 */
#include "quarn/assets/importer.h"
#include "quarn/assets/resource.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/meshimporter.h"
#include "quarn/objects/meshresource.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/objects/objectsreflectors.h"

namespace quarn::objectsreflectors {

using quarn::objects::Mesh;
using quarn::objects::MeshResource;
using quarn::objects::Visual;

quarn::reflect::Type* reflectMesh()
{
    // The annotation names the method by its string, so the two spellings of loadVisual must
    // change together.
    return quarn::reflect::Reflector<Mesh>("quarn::objects::Mesh")
        .base<Visual>()
        .constructor<>()
        .method("loadVisual", &Mesh::loadVisual)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadVisual"}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectMeshResource()
{
    // The mesh property goes through a getter and setter pair, so it can be both read and replaced
    // through reflection.
    return quarn::reflect::Reflector<MeshResource>("quarn::objects::MeshResource")
        .base<quarn::assets::Resource>()
        .property("mesh", &MeshResource::getMesh, &MeshResource::setMesh)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectMeshImporter()
{
    return quarn::reflect::Reflector<quarn::objects::MeshImporter>("quarn::objects::MeshImporter")
        .base<quarn::assets::Importer>()
        .type();
}

} // namespace quarn::objectsreflectors
