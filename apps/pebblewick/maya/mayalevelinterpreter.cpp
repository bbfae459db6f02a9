/*
 * Turns a Maya scene into engine nodes and world entities, then prepares the result for rendering.
 * Loading converts the parsed scene, picks one builder per node from a table keyed by the node's
 * type attribute, and lets it build the entity. Engine exceptions thrown for single nodes are
 * gathered and reported together once the others have had their turn. Crystals are paired with cut
 * boxes only after the node loop, and post-processing comes last because it moves nodes of
 * entities already in the world under a level-of-detail node. Registration hands Level both steps
 * in that order.
 */
#include "apps/pebblewick/maya/mayalevelinterpreter.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/lodbuilder.h"
#include "apps/pebblewick/maya/attributereaders.h"
#include "apps/pebblewick/maya/mayabuilders.h"
#include "apps/pebblewick/maya/proxyindex.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/renderer/detaillevel.h"
#include "apps/pebblewick/renderer/lodnode.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/math/orientedbox.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/mayaimporter.h"
#include "quarn/modules/maya/mayanode.h"
#include "quarn/modules/mesh/vertexcacheoptimizer.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/visual.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/scenetools.h"
#include "quarn/scene/scenevisitors.h"

namespace quarn::pebblewick::maya {

namespace {

constexpr std::uint32_t VERTEX_CACHE_LIMIT = 10000;

// One slot shared by all interpreters in the process. As a function-local static it is constructed
// on first use, so it can be filled even during static initialization.
MayaLevelInterpreter::LodBuilder& lodBuilder()
{
    static MayaLevelInterpreter::LodBuilder builder;
    return builder;
}

MayaLevelInterpreter::Target targetOf(Level& level)
{
    MayaLevelInterpreter::Target target;
    target.world = level.getWorld();
    target.sceneRoot = level.getScene();
    target.levelName = level.getName();
    // The level is captured by reference, so a target, and an interpreter holding one, must not be
    // used after its level is gone.
    target.setLevelNode = [&level](quarn::objects::Node* node) { level.setLevelNode(node); };
    return target;
}

// The child list is handed out read-only; the node itself is not const,
// and eraseChild wants a position in it.
void eraseChildAt(quarn::objects::Node& parent, std::size_t index)
{
    // The index must lie below the current child count; both callers check this just before the
    // call. Iterators into the list must not be kept across it.
    auto& children = const_cast<quarn::objects::Node::ChildList&>(parent.getChildren());
    parent.eraseChild(children.begin() + static_cast<std::ptrdiff_t>(index));
}

// The node's attributes by their lower-case names; the first of equal
// names wins.
AttributeMap attributesOf(const quarn::maya::MayaNode& mayaNode)
{
    AttributeMap attributes;
    // Null entries are skipped, and emplace leaves a key that is already there untouched: "Type"
    // followed by "type" both become "type", and the value of the first one stays.
    for (quarn::maya::MayaAttribute* attribute : mayaNode.attributes)
        if (attribute)
            attributes.emplace(lowerCase(attribute->name), attribute);
    return attributes;
}

// The crystal's node box placed in the world; an empty box at the origin
// without a visual.
quarn::math::OrientedBox crystalBox(Crystal& crystal)
{
    quarn::objects::Node* node = crystal.getNode();
    if (!node || !node->getVisual())
        return quarn::math::OrientedBox(quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f),
                                        quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f), quarn::math::Matrix());
    quarn::math::Vector minimum, maximum;
    node->getVisual()->getExtent(minimum, maximum);
    // With w at 1 the corners count as points rather than directions, as in the empty box above,
    // so the node's translation applies to them.
    minimum.w = maximum.w = 1.0f;
    return quarn::math::OrientedBox(minimum, maximum, node->matrixAbsolute());
}

} // namespace

MayaLevelInterpreter::MayaLevelInterpreter(Level& level) : m_target(targetOf(level)) { fillTypeTable(); }

// Lets a caller supply world and scene root without a Level. A null world skips the crystal
// matching and the level-of-detail step, a null root skips postProcess, and an empty setLevelNode
// is not called.
MayaLevelInterpreter::MayaLevelInterpreter(const Target& target) : m_target(target) { fillTypeTable(); }

MayaLevelInterpreter::~MayaLevelInterpreter()
{
    // Covers loads that leave early: an exception not derived from quarn::core::Exception passes
    // the node loop and skips the dropWaiting there, and waiting ropes must not outlast the
    // conversion they refer to.
    if (m_ropeBuilder)
        m_ropeBuilder->dropWaiting();
}

// The keys are the values a node's type attribute may take; any other non-empty value is an error
// in chooseBuilder. The "default" entry must stay, since handleMayaNode falls back to it. One
// builder instance serves all nodes of its type, so state kept in a builder carries over from node
// to node.
void MayaLevelInterpreter::fillTypeTable()
{
    m_types["boringstone"] = new BoringStoneBuilder();
    m_types["buggy"] = new BuggyBuilder();
    m_types["buoy"] = new BuoyBuilder();
    m_types["camera"] = new CameraBuilder();
    m_types["cloud"] = new CloudBuilder();
    m_types["crystal"] = new CrystalBuilder();
    m_types["cutbox"] = new CutboxBuilder();
    m_types["default"] = new StaticalBuilder();
    m_types["dottie"] = new DottieBuilder();
    m_types["dottiehole"] = new DottieHoleBuilder();
    m_types["dottiespawn"] = new DottieSpawnBuilder();
    m_types["ghorm"] = new GhormBuilder();
    m_types["ghormportal"] = new GhormPortalBuilder();
    m_types["item"] = new ItemBuilder();
    m_types["lava"] = new StaticalBuilder();
    m_types["particles"] = new ParticleSystemBuilder();
    m_types["pellix"] = new PellixBuilder();
    // Also kept under its own type, because dropWaiting belongs to RopeBuilder and cannot be
    // reached through the EntityBuilder interface of the table.
    m_ropeBuilder = new RopeBuilder();
    m_types["rope"] = m_ropeBuilder;
    m_types["savemonkey"] = new SaveMonkeyBuilder();
    m_types["savepoint"] = new SavePointBuilder();
    m_types["shadowghostobject"] = new ShadowGhostObjectBuilder();
    m_types["statical"] = new StaticalBuilder();
    m_types["stonebox"] = new StoneBoxBuilder();
    m_types["tape"] = new TapeBuilder();
    m_types["trigger"] = new TriggerBuilder();
    m_types["vegetation"] = new VegetationBuilder();
    m_types["waypoint"] = new WaypointBuilder();
}

void MayaLevelInterpreter::loadMayaLevel(const std::string& fileName)
{
    QUARN_LOG(LOG_INFO) << "Loading Maya scene '" << fileName << "'" << std::endl;
    // The scene as written: opened as an asset, the asset builders would hand
    // over the binary scene made from it.
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openSourceAsset(fileName);
    if (!asset || !asset->getStream())
        throw quarn::io::FileNotFoundException(fileName, QUARN_FILE, __LINE__,
                                               "quarn::pebblewick::maya::MayaLevelInterpreter::loadMayaLevel");
    // std::istream does not own the buffer it reads from, so the asset has to be held here until
    // loadMayaStream returns.
    std::istream stream(asset->getStream());
    loadMayaStream(stream, fileName);
}

// Throws when the stream is no Maya scene, and throws one ContentException at the end when nodes
// failed. A failing node does not stop the loop, so a single load reports the errors of all such
// nodes.
void MayaLevelInterpreter::loadMayaStream(std::istream& stream, const std::string& fileName)
{
    const double t0 = quarn::system::Platform::instance().time();
    quarn::maya::MayaImporter importer;
    quarn::maya::MayaImportContext context;
    if (!context.interpretStream(stream))
        QUARN_THROW(quarn::core::Exception, "File is not a Maya scene: " + fileName);
    QUARN_LOG(LOG_INFO) << "Maya scene '" << fileName << "' loaded in "
                        << (quarn::system::Platform::instance().time() - t0) << "s" << std::endl;

    // Must come before the conversion: chooseBuilder sends camera nodes to CameraBuilder without
    // looking at attributes, so default cameras left in would be built like the scene's own.
    context.removeDefaultCameras();
    context.removeHiddenNodes();

    quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene());
    quarn::maya::MayaConversion conversion;
    context.convertMayaNodes(*scene, conversion);
    // Both steps reshape the converted nodes, so they run before a builder or the proxy index
    // reads a node's transform or parent.
    quarn::scene::freezeScaling(scene.get());
    quarn::scene::flattenHierarchy(scene.get());

    // Reset here so that an interpreter used for several scenes logs the count of each one alone.
    m_dynamicObjectCount = 0;
    std::string errors;
    bool failed = false;
    // Opened while the nodes still hang under their parents, before takeOutBuiltNodes changes
    // that. Being declared after the conversion it refers to, it is also destroyed before it.
    ProxyIndex::Scope proxies(conversion);
    // Each node a builder gets comes out of its parent first. One by one,
    // every removal shifted all later children of the scene root, which
    // made large scenes quadratic; taken out together beforehand, the same
    // nodes leave the same children in the same order.
    takeOutBuiltNodes(conversion);
    // Records in scene order: the conversion keeps them by node index.
    for (std::size_t i = 0; i < conversion.converted.size(); ++i) {
        const auto& converted = conversion.converted[i];
        if (!converted || !converted->sceneNode || !converted->mayaNode)
            continue;
        quarn::objects::Node* node = converted->sceneNode.get();
        if (node->isHidden())
            continue;
        // Copied before the build because a builder may rename the node; the proxy index is told
        // the earlier name whether the build succeeds or throws.
        const std::string nameBefore = node->getName();
        try {
            handleMayaNode(&conversion, m_target.world, *converted->mayaNode, node);
            proxies.nodeBuilt(i, nameBefore);
        } catch (const quarn::core::Exception& error) {
            proxies.nodeBuilt(i, nameBefore);
            const std::string line = error.getMessage() + " in node '" + converted->mayaNode->name + "'\n";
            // Equal lines are listed once: two nodes called 'box' that both have the unknown type
            // 'foo' give one line, not two.
            if (errors.find(line) == std::string::npos)
                errors += line;
            failed = true;
        }
    }
    // Ropes still waiting would keep the conversion, which goes now, and
    // stay registered with the world for ever.
    if (m_ropeBuilder)
        m_ropeBuilder->dropWaiting();
    if (failed) {
        quarn::io::ContentException error("Error(s) in Maya file:\n" + errors, QUARN_FILE, __LINE__,
                                          "quarn::pebblewick::maya::MayaLevelInterpreter::loadMayaLevel");
        error.setFileName(fileName);
        throw error;
    }

    // Needs the complete world, since a crystal can come before its cut box in scene order. After
    // a failed load the throw above skips it.
    matchCrystalsToCutBoxes(m_target.world);
    QUARN_LOG(LOG_INFO) << "Maya scene '" << fileName << "': " << m_dynamicObjectCount << " dynamic objects"
                        << std::endl;
}

// Called twice for most nodes, first by takeOutBuiltNodes and then by handleMayaNode, so it must
// change nothing and answer the same both times. Null means the default builder; the table keeps
// ownership of what is returned. A camera wins over its attributes: one with type "item" still
// gets CameraBuilder.
EntityBuilder* MayaLevelInterpreter::chooseBuilder(const quarn::maya::MayaNode& mayaNode,
                                                  const AttributeMap& attributes, quarn::objects::Node* engineNode)
{
    if (dynamic_cast<quarn::objects::Camera*>(engineNode))
        return m_types["camera"].get();
    if (!attributes.count("type"))
        return nullptr;
    const std::string type = getAttributeText(attributes, "type");
    if (type.empty())
        return nullptr;
    const auto found = m_types.find(type);
    // Only a missing or empty type falls back to the default. A misspelt one stops the node with
    // an error instead of turning it into a plain statical.
    if (found == m_types.end())
        QUARN_THROW(quarn::core::Exception, "Maya node '" + mayaNode.name + "' has unknown type '" + type + "'!");
    return found->second.get();
}

// Has to select the same nodes that handleMayaNode would detach, otherwise the children left in
// the scene would differ. Cameras therefore keep their parent in both places.
void MayaLevelInterpreter::takeOutBuiltNodes(const quarn::maya::MayaConversion& conversion)
{
    std::unordered_set<quarn::objects::Node*> takenOut;
    for (const auto& converted : conversion.converted) {
        if (!converted || !converted->sceneNode || !converted->mayaNode)
            continue;
        quarn::objects::Node* node = converted->sceneNode.get();
        if (node->isHidden() || !node->getParent() || dynamic_cast<quarn::objects::Camera*>(node))
            continue;
        try {
            chooseBuilder(*converted->mayaNode, attributesOf(*converted->mayaNode), node);
        } catch (...) {
            // Its failure is reported in turn; it stays where it is.
            continue;
        }
        takenOut.insert(node);
    }
    // The parents are collected before anything is erased, while getParent still gives the answer
    // needed here.
    std::unordered_set<quarn::objects::Node*> parents;
    for (quarn::objects::Node* node : takenOut)
        parents.insert(node->getParent());
    // From the back, so that no child moves more than once.
    for (quarn::objects::Node* parent : parents) {
        const quarn::objects::NodeRefPtr held(parent);
        // Going backwards keeps the indices still to be visited valid. With children A, B, C, D
        // and B and D to go, index 3 is erased, then index 1, leaving A, C in order. The size
        // check covers a list that became shorter than expected on the way.
        for (std::size_t i = parent->getChildren().size(); i-- > 0;) {
            if (i < parent->getChildren().size() && takenOut.count(parent->getChildren()[i].get()))
                eraseChildAt(*parent, i);
        }
    }
}

void MayaLevelInterpreter::handleMayaNode(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                                          const quarn::maya::MayaNode& mayaNode, quarn::objects::Node* engineNode)
{
    const AttributeMap attributes = attributesOf(mayaNode);
    // Presence alone counts, whatever the attribute's value, and a node whose build fails later
    // has been counted too.
    if (attributes.count("dynamic"))
        ++m_dynamicObjectCount;

    // Chosen before the node is detached: if the type is unknown this throws and the node stays
    // under its parent, just as takeOutBuiltNodes leaves it.
    EntityBuilder* builder = chooseBuilder(mayaNode, attributes, engineNode);
    if (!dynamic_cast<quarn::objects::Camera*>(engineNode) && engineNode && engineNode->getParent())
        engineNode->getParent()->removeChild(engineNode);
    if (!builder)
        builder = m_types["default"].get();
    // The node may have lost its last other holder above.
    const quarn::objects::NodeRefPtr held(engineNode);
    builder->buildEntity(conversions, worldModel, attributes, engineNode);
}

// Gives each non-dynamic crystal the first cut box that has the same cut box id and overlaps it.
// The id from the scene only narrows the search; what gets stored is the entity id of the chosen
// box.
void MayaLevelInterpreter::matchCrystalsToCutBoxes(WorldModel* worldModel)
{
    if (!worldModel)
        return;
    const auto& crystals = worldModel->getEntitiesOfType(Crystal::IDENTIFIER);
    const auto& cutBoxes = worldModel->getEntitiesOfType(CutBox::IDENTIFIER);
    // Runs parallel to cutBoxes, as do the candidate indices, so no entity may be added or removed
    // while the loops run. It serves only the warning at the end and does not stop several
    // crystals from sharing a box.
    std::vector<bool> used(cutBoxes.size(), false);
    for (const auto& entry : crystals) {
        auto* crystal = static_cast<Crystal*>(&*entry);
        // Dynamic crystals take no part, so a cut box that overlaps only a dynamic crystal is
        // reported below as having none.
        if (crystal->getBodyBehavior() == Entity::BO_DYNAMIC)
            continue;
        const quarn::math::OrientedBox box = crystalBox(*crystal);
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < cutBoxes.size(); ++i) {
            auto* cutBox = static_cast<CutBox*>(&*cutBoxes[i]);
            if (cutBox->getCutBoxId() != crystal->getCutBoxId())
                continue;
            // Asked both ways round, so an overlap found from either box is enough.
            if (quarn::math::OrientedBox::intersects(cutBox->getBox(), box) ||
                quarn::math::OrientedBox::intersects(box, cutBox->getBox()))
                candidates.push_back(i);
        }
        const std::string crystalName = crystal->getNode() ? crystal->getNode()->getName() : crystal->getName();
        if (!candidates.empty()) {
            if (candidates.size() > 1) {
                std::ostringstream names;
                for (std::size_t i : candidates)
                    names << cutBoxes[i]->getName() << "; ";
                QUARN_LOG(LOG_WARNING) << "ZZZZ: More than one Cutbox (" << names.str() << ") matches '"
                                       << crystalName << std::endl;
            }
            // With candidates 1 and 4, box 1 is taken and marked; box 4 stays unmarked and is
            // warned about below unless another crystal has it as its first match.
            crystal->setInternalCutBoxId(cutBoxes[candidates.front()]->getId());
            used[candidates.front()] = true;
        } else if (crystal->getBodyBehavior() == Entity::BO_STATIC && crystal->getCantCutText().empty()) {
            // Only a static crystal without its own text for why it cannot be cut is expected to
            // have a box. Other unmatched crystals pass silently and keep the internal id they
            // had.
            QUARN_LOG(LOG_WARNING) << "ZZZZ: Crystal '" << crystalName << "' has no Cutbox" << std::endl;
            crystal->setInternalCutBoxId(0);
        }
    }
    for (std::size_t i = 0; i < cutBoxes.size(); ++i)
        if (!used[i])
            QUARN_LOG(LOG_WARNING) << "ZZZZ: Cutbox '" << cutBoxes[i]->getName() << "' has no Crystal" << std::endl;
}

// Expects the load to have finished without an exception. The path is only passed on to the
// level-of-detail builder.
void MayaLevelInterpreter::postProcess(const std::string& levelPath)
{
    quarn::objects::Node* root = m_target.sceneRoot;
    if (!root)
        return;
    // Counted before the optimizer and the regrouping, so the logged figures describe the scene as
    // it was loaded.
    quarn::scene::SubMeshEnumerator subMeshes;
    subMeshes.begin(root);
    root->traverse(subMeshes, 0);
    quarn::scene::GeometryCounter counter;
    counter.begin(root);
    root->traverse(counter, 0);
    QUARN_LOG(LOG_INFO) << m_target.levelName << " contains " << subMeshes.subMeshes.size() << " sub-meshes, "
                        << counter.vertices << " vertices, " << counter.primitives << " faces" << std::endl;

    settings::SettingsRegistry& settings = kernel::Settings::registryMutable();
    if (settings.getBoolValue("game.optimizeScene")) {
        QUARN_LOG(LOG_INFO) << "Optimizing level for vertex cache..." << std::endl;
        quarn::scene::MeshModifierVisitor visitor;
        visitor.setModifier(new quarn::mesh::VertexCacheOptimizer(VERTEX_CACHE_LIMIT));
        visitor.begin(root);
        root->traverse(visitor, 0);
    }

    // When this returns, the nodes stay directly under the scene root and setLevelNode is not
    // called.
    if (!settings.getBoolValue("renderer.lod.enabled") || !m_target.world)
        return;
    quarn::objects::NodeRefPtr group(new quarn::objects::Node());
    std::vector<Statical*> moved;
    // These references keep the nodes alive between leaving the root and joining the group.
    std::vector<quarn::objects::NodeRefPtr> nodes;
    std::unordered_set<quarn::objects::Node*> taken;
    for (const EntityRefPtr& entity : m_target.world->getEntities()) {
        auto* statical = dynamic_cast<Statical*>(entity.get());
        quarn::objects::Node* node = statical ? statical->getNode() : nullptr;
        // Only direct children of the root are moved. The set keeps a node shared by two staticals
        // from entering the group twice.
        if (!node || statical->isNoLOD() || node->getParent() != root || taken.count(node))
            continue;
        moved.push_back(statical);
        nodes.emplace_back(node);
        taken.insert(node);
    }
    // Out of the root at once from the back, as the scene's nodes came out
    // of it, and into the group in the entities' order.
    for (std::size_t i = root->getChildren().size(); i-- > 0;) {
        if (i < root->getChildren().size() && taken.count(root->getChildren()[i].get()))
            eraseChildAt(*root, i);
    }
    for (const quarn::objects::NodeRefPtr& node : nodes)
        group->addChild(node.get());
    // strtod yields 0 for text that does not start with a number, so such a setting gives a clip
    // distance of 0.
    const float clip = static_cast<float>(std::strtod(settings.getValue("camera.clip").c_str(), nullptr));
    quarn::objects::NodeRefPtr lodRoot;
    if (const LodBuilder& builder = getLodBuilder()) {
        lodRoot = builder(clip, group.get(), levelPath);
    } else {
        // Without baked far meshes the group is the one detail level: the
        // level node stays a detail root, the only kind its cache keeps, and
        // the cache's nodes stay held through it.
        renderer::LODNodeRefPtr root(new renderer::LODNode());
        renderer::DetailLevelRefPtr whole(new renderer::DetailLevel());
        whole->setNode(group.get());
        root->addDetailLevel(whole.get());
        lodRoot = root;
    }
    // Done only now because the nodes' parents are not final before the builder has run: it may
    // have placed them under nodes of its own.
    for (Statical* statical : moved)
        statical->setParentNode(statical->getNode()->getParent());
    if (m_target.setLevelNode)
        m_target.setLevelNode(lodRoot.get());
}

// Replaces the builder for all interpreters. postProcess looks it up when it runs, so it must be
// set before then to take effect.
void MayaLevelInterpreter::setLodBuilder(LodBuilder builder) { lodBuilder() = std::move(builder); }

const MayaLevelInterpreter::LodBuilder& MayaLevelInterpreter::getLodBuilder() { return lodBuilder(); }

// Has to run before a level is to be built from a Maya scene through Level's scene builder. It
// also replaces a level-of-detail builder set earlier.
void MayaLevelInterpreter::registerSceneBuilder()
{
    setLodBuilder([](float clip, quarn::objects::Node* group, const std::string& levelPath) {
        return quarn::objects::NodeRefPtr(renderer::bakeLodTextures(clip, *group, levelPath));
    });
    Level::setSceneBuilder([](Level& level, const std::string& sceneName, const std::string& cacheBase) {
        // Lives for this one level, so its builders and their state are not carried into the next.
        // If loading throws, postProcess is skipped and the exception reaches Level.
        MayaLevelInterpreter interpreter(level);
        interpreter.loadMayaLevel(sceneName);
        interpreter.postProcess(cacheBase);
    });
}

} // namespace quarn::pebblewick::maya
