#include "quarn/objects/submesh.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/visuals/visualsreflectors.h"
#include "quarn/visuals/meshserializer.h"
#include "quarn/visuals/serializers/submeshserializer.h"

namespace quarn::visualsreflectors {

// The mesh serializer is put in place by scene loads and builds only; the
// sub-mesh serializer is bound to sub-meshes for good.
void reflectMeshSerializers()
{
    quarn::reflect::Reflector<quarn::visuals::MeshSerializer>("quarn::visuals::MeshSerializer")
        .base<quarn::serialize::DefaultSerializer>()
        .constructor<>();
    quarn::reflect::Reflector<quarn::visuals::serializers::SubMeshSerializer>(
        "quarn::visuals::serializers::SubMeshSerializer")
        .base<quarn::serialize::DefaultSerializer>()
        .constructor<>();
    quarn::serialize::Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<quarn::objects::SubMesh>(),
                                                     new quarn::visuals::serializers::SubMeshSerializer);
}

} // namespace quarn::visualsreflectors
