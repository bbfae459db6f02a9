#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/renderer/lodnode.h"
#include "quarn/core/refcounted.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

class Level;
class WorldModel;

// The root object of a level cache file: the level's entities and its level
// node. Writing clones the world model's entities and keeps the nodes of
// those whose scene node lies in the level node's tree; reading replaces the
// world model's entities and the level node with the file's.
//
// Counted, like everything else a cache file holds: a damaged file may name
// more than one, and the reader frees every counted object nothing holds.
class LevelSerialization : public quarn::core::RefCounted
{
public:
    using EntityList = std::vector<EntityRefPtr>;

    LevelSerialization();
    ~LevelSerialization() override;
    LevelSerialization(const LevelSerialization&) = delete;
    LevelSerialization& operator=(const LevelSerialization&) = delete;

    const EntityList& getEntities() const { return m_entities; }
    void addEntity(Entity* entity);
    // Takes out the first reference to the entity, if there is one.
    void removeEntity(Entity* entity);
    void clearEntities() { m_entities.clear(); }
    renderer::LODNode* getLodNode() const { return m_lodNode.get(); }
    void setLodNode(renderer::LODNode* node) { m_lodNode = node; }

    // Writes the level's entities and level node to the file at the path
    // (written beside it first and renamed into place). Only a
    // level-of-detail root is kept as level node; any other is left out with
    // a warning, and so are the nodes of the entities in it.
    static void write(Level& level, const std::string& path);
    static void write(const WorldModel& world, quarn::objects::Node* levelNode, const std::string& path);
    // Fills the level from the cache file of that name, found through the
    // asset manager: the world model's entities are replaced and the level
    // node set. A file that is no sound cache of this build throws, and the
    // world model is left empty.
    static void read(const std::string& name, Level& level);
    // The same for a world model and whatever takes the level node.
    static void read(const std::string& name, WorldModel& world,
                     const std::function<void(quarn::objects::Node*)>& setLevelNode);

    // The mesh serializer, then the graphics serializers of the current
    // display (each only when its type has none yet).
    static void registerMeshSerializer();
    // The reverse; reading and writing run it when they are done, also
    // after an exception.
    static void unregisterMeshSerializer();

private:
    EntityList m_entities;
    renderer::LODNodeRefPtr m_lodNode;
};

using LevelSerializationRefPtr = quarn::core::RefPtr<LevelSerialization>;

} // namespace quarn::pebblewick
