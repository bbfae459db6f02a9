/*
 * Registers the tools that modify, bake and convert meshes. MeshModifier is the common base with
 * the apply method, and TopologyModifier and MeshNormalizer build on it, so its function is called
 * before theirs. The baker and the BSP tree visual are independent of that family.
 */
#include "quarn/math/matrix.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/visuals/visualsreflectors.h"
#include "quarn/visuals/bsptreevisual.h"
#include "quarn/visuals/meshbaker.h"
#include "quarn/visuals/meshmodifier.h"
#include "quarn/visuals/meshnormalizer.h"
#include "quarn/visuals/topologymodifier.h"

namespace quarn::visualsreflectors {

using quarn::reflect::Reflector;
using quarn::visuals::MeshModifier;
using quarn::visuals::MeshNormalizer;

quarn::reflect::Type* reflectMeshModifier()
{
    // Describes apply once for the modifier family. There is no constructor, so this base is not
    // offered for creation.
    return Reflector<MeshModifier>("quarn::visuals::MeshModifier")
        .base<quarn::core::RefCounted>()
        .method("apply", &MeshModifier::apply)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectTopologyModifier()
{
    // Adds no members; it gives reflection a separate type between MeshModifier and whatever
    // derives from it.
    return Reflector<quarn::visuals::TopologyModifier>("quarn::visuals::TopologyModifier")
        .base<MeshModifier>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectMeshNormalizer()
{
    Reflector<MeshNormalizer> reflector("quarn::visuals::MeshNormalizer");
    reflector.base<MeshModifier>().constructor<>();
    // The names are the text form of the values, and the "normalOperation" property below uses
    // this type. A new operation needs an entry here to be known by name.
    reflector.enumeration<MeshNormalizer::NormalOperation>("quarn::visuals::MeshNormalizer::NormalOperation",
        {{"DONT_TOUCH_NORMALS", MeshNormalizer::DONT_TOUCH_NORMALS},
            {"GENERATE_VERTEX_NORMALS", MeshNormalizer::GENERATE_VERTEX_NORMALS},
            {"GENERATE_FACE_NORMALS", MeshNormalizer::GENERATE_FACE_NORMALS},
            {"GENERATE_MIXED_NORMALS", MeshNormalizer::GENERATE_MIXED_NORMALS}});
    reflector.property("normalOperation", &MeshNormalizer::getNormalOperation, &MeshNormalizer::setNormalOperation)
        .refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectMeshBaker()
{
    using quarn::visuals::MeshBaker;
    // Unlike the modifiers, the baker names no base and makes no refPtr() call, so it is described
    // as a plain type rather than a counted one.
    return Reflector<MeshBaker>("quarn::visuals::MeshBaker")
        .constructor<>()
        .method("bake", &MeshBaker::bake)
        .method("addScene", &MeshBaker::addScene)
        .type();
}

quarn::reflect::Type* reflectBSPTreeVisual()
{
    using quarn::visuals::BSPTreeVisual;
    // Being a Visual, it can be handled like other drawables, and convertToMesh is the one member
    // it adds.
    return Reflector<BSPTreeVisual>("quarn::visuals::BSPTreeVisual")
        .base<quarn::objects::Visual>()
        .constructor<>()
        .method("convertToMesh", &BSPTreeVisual::convertToMesh)
        .refPtr()
        .type();
}

} // namespace quarn::visualsreflectors
