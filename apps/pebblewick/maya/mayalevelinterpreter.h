#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>

#include "apps/pebblewick/maya/entitybuilder.h"
#include "quarn/objects/node.h"

namespace quarn::maya {
class MayaNode;
}

namespace quarn::pebblewick {
class Level;
}

namespace quarn::pebblewick::maya {

class RopeBuilder;

// Builds a level's entities from its Maya scene: every converted node goes
// to the builder its "type" names; then crystals are paired with their cut
// boxes, and the geometry is counted, optimised and grouped for the level
// of detail.
class MayaLevelInterpreter
{
public:
    // What the interpreter builds into: a level's parts, or stand-ins.
    struct Target
    {
        WorldModel* world = nullptr;
        quarn::objects::Node* sceneRoot = nullptr;
        std::string levelName;
        std::function<void(quarn::objects::Node*)> setLevelNode;
    };

    // Builds the level-of-detail root of the group's statics: given the
    // camera's clip distance, the group and the level's path below
    // "assets/bin/level/". The root comes back counted: nothing else holds
    // a freshly built one. registerSceneBuilder fills it with the far-mesh
    // baker; without one the group is the one detail level of a plain
    // detail root.
    using LodBuilder = std::function<quarn::objects::NodeRefPtr(float clip, quarn::objects::Node* group,
                                                                const std::string& levelPath)>;

    explicit MayaLevelInterpreter(Level& level);
    explicit MayaLevelInterpreter(const Target& target);
    ~MayaLevelInterpreter();

    MayaLevelInterpreter(const MayaLevelInterpreter&) = delete;
    MayaLevelInterpreter& operator=(const MayaLevelInterpreter&) = delete;

    void loadMayaLevel(const std::string& fileName);
    // The same on a scene already open; the name is for messages.
    void loadMayaStream(std::istream& stream, const std::string& fileName);
    void handleMayaNode(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                        const quarn::maya::MayaNode& mayaNode, quarn::objects::Node* engineNode);
    void matchCrystalsToCutBoxes(WorldModel* worldModel);
    void postProcess(const std::string& levelPath);

    int getDynamicObjectCount() const { return m_dynamicObjectCount; }
    const std::map<std::string, EntityBuilderRefPtr>& getTypeTable() const { return m_types; }

    static void setLodBuilder(LodBuilder builder);
    static const LodBuilder& getLodBuilder();

    // Fills the level's scene-building hook and the level-of-detail builder
    // with the far-mesh baker; run once at start-up.
    static void registerSceneBuilder();

private:
    void fillTypeTable();
    // The camera builder for a camera, the builder the "type" names, or
    // null for the default one; throws for a type the table lacks.
    EntityBuilder* chooseBuilder(const quarn::maya::MayaNode& mayaNode, const AttributeMap& attributes,
                                 quarn::objects::Node* engineNode);
    // Takes every node that handleMayaNode would take out of its parent
    // out at once.
    void takeOutBuiltNodes(const quarn::maya::MayaConversion& conversion);

    Target m_target;
    std::map<std::string, EntityBuilderRefPtr> m_types;
    RopeBuilder* m_ropeBuilder = nullptr;
    int m_dynamicObjectCount = 0;
};

} // namespace quarn::pebblewick::maya
