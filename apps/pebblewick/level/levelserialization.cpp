#include "apps/pebblewick/kernel/levelserialization.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsserializers.h"
#include "quarn/objects/mesh.h"
#include "quarn/serialize/serializer.h"
#include "quarn/visuals/meshserializer.h"

namespace quarn::pebblewick {

void LevelSerialization::registerMeshSerializer()
{
    quarn::serialize::Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>(),
                                                     new quarn::visuals::MeshSerializer());
    quarn::graphics::serializers::registerSerializers(quarn::graphics::Display::instance());
}

void LevelSerialization::unregisterMeshSerializer()
{
    quarn::graphics::serializers::unregisterSerializers();
    delete quarn::serialize::Serializer::unregisterSerializer(quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>());
}

} // namespace quarn::pebblewick
