#pragma once

namespace quarn::pebblewick {

// What the level cache needs registered while it reads or writes meshes.
class LevelSerialization
{
public:
    // The mesh serializer, then the graphics serializers of the current
    // display (each only when its type has none yet).
    static void registerMeshSerializer();
    // The reverse; the level cache runs it when it is done, also after an
    // exception.
    static void unregisterMeshSerializer();
};

} // namespace quarn::pebblewick
