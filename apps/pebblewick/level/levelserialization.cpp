/*
 * Stores a level's entities and level-of-detail node in a cache file and brings them back. Writing
 * collects the nodes below the level node, clones the entities onto those shared nodes, takes
 * physics controllers and game materials off them, encodes the result and then puts the live state
 * back. Reading empties the world first, decodes the file, checks its meshes, and after that hands
 * over the entities and the node. Both directions need the mesh serializers registered for their
 * whole run.
 */
#include "apps/pebblewick/level/levelserialization.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <unordered_set>

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/levelcachefile.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/cloud.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/assets/asset.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsserializers.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/mappedfile.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "quarn/serialize/serializer.h"
#include "quarn/visuals/meshserializer.h"

namespace quarn::pebblewick {

namespace {

// The serializers of mesh geometry, for as long as one read or write runs.
class MeshSerializers
{
public:
    MeshSerializers() { LevelSerialization::registerMeshSerializer(); }
    // Registration goes through static calls, not through this object, so two of these must not
    // overlap: the end of the first would take the serializers away from the second.
    ~MeshSerializers() { LevelSerialization::unregisterMeshSerializer(); }
    // A copy would unregister a second time when it is destroyed.
    MeshSerializers(const MeshSerializers&) = delete;
    MeshSerializers& operator=(const MeshSerializers&) = delete;
};

// Every node below the level node (not the level node itself), depth first;
// below a level-of-detail node only its first detail level counts.
void collectTree(quarn::objects::Node* node, std::unordered_set<const quarn::objects::Node*>& found)
{
    for (const quarn::objects::NodeRefPtr& child : node->getChildren()) {
        // The set also marks what was visited: a node reached by two paths is entered once, and a
        // cycle ends here instead of recursing forever.
        if (!found.insert(child.get()).second)
            continue;
        auto* lod = dynamic_cast<renderer::LODNode*>(child.get());
        if (!lod) {
            collectTree(child.get(), found);
            continue;
        }
        // The recursion adds what lies below the node it is given, not that node. For a detail
        // node L whose first level A has a child B, this step adds B; L is already in the set and
        // A is not added.
        if (quarn::objects::Node* first = lod->firstLevelNode())
            collectTree(first, found);
    }
}

[[noreturn]] void throwBrokenMesh(const std::string& text)
{
    QUARN_THROW(quarn::io::ContentException, "Level cache holds a broken mesh: " + text);
}

// Indices that name no vertex would be read past the vertex buffer when the
// mesh is drawn or collided with.
void checkVisual(quarn::objects::Visual* visual)
{
    if (!visual)
        return;
    quarn::graphics::VertexBuffer* vertices = visual->getVertexBuffer();
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes()) {
        quarn::graphics::IndexBuffer* indices = subMesh ? subMesh->getIndexBuffer() : nullptr;
        if (!indices)
            continue;
        if (!vertices) {
            // An empty index buffer refers to no vertex, so it may stand without a vertex buffer.
            if (indices->getIndexCount() > 0)
                throwBrokenMesh("indices without vertices");
            continue;
        }
        // check fills the report that becomes the exception's text. A result other than ERRORS
        // does not stop the read here; the indices still go through the range check below.
        std::string report;
        if (indices->check(*vertices, report) == quarn::graphics::IndexBuffer::ERRORS)
            throwBrokenMesh(report);
        indices->requireIndicesInRange(*vertices);
    }
}

// The walk follows getChildren on detail nodes too, unlike collectTree. Null is accepted, which
// covers entities without a node or proxy and a cache without a level node.
void checkNodes(quarn::objects::Node* node, std::unordered_set<const quarn::objects::Node*>& seen)
{
    if (!node || !seen.insert(node).second)
        return;
    checkVisual(node->getVisual());
    for (const quarn::objects::NodeRefPtr& child : node->getChildren())
        checkNodes(child.get(), seen);
}

void checkMeshes(const LevelSerialization& serialization)
{
    // Shared by all the walks below, so an entity's node that also hangs under the level node has
    // its mesh checked once.
    std::unordered_set<const quarn::objects::Node*> seen;
    checkNodes(serialization.getLodNode(), seen);
    for (const EntityRefPtr& entity : serialization.getEntities()) {
        checkNodes(entity->getNode(), seen);
        checkNodes(entity->getColliderProxy(), seen);
        // The node walk sees visuals that hang on nodes; the one a cloud hands out itself is
        // checked directly.
        if (Cloud* cloud = Entity::entityCast<Cloud>(entity.get()))
            checkVisual(cloud->getVisual());
    }
}

// A cache on disk is read from the file mapped into memory: copying tens
// of megabytes into fresh memory cost more than parsing them. Any other
// asset, or a file that cannot be mapped, is read through its stream.
quarn::reflect::Value decodeAsset(quarn::assets::Asset& asset)
{
    std::istream in(asset.getStream());
    // A filebuf behind the asset means a plain file on disk, the one case in which mapping by path
    // is tried.
    if (dynamic_cast<std::filebuf*>(asset.getStream())) {
        quarn::io::MappedFile file;
        // If seeking fails, tellg gives -1 and the stream stays failed, so the test of the stream
        // below rejects the file before that size is used. The second seek rewinds for a later
        // read.
        const std::streamoff size = in.seekg(0, std::ios::end).tellg();
        in.seekg(0);
        // The same size as the stream: the file found is the one opened. A
        // file too large for a cache is left to the stream's read to refuse
        // before anything of it is loaded.
        if (in && size <= std::numeric_limits<std::uint32_t>::max() && file.open(quarn::io::FilePath::toNative(asset.getDescription().getPath())) &&
            static_cast<std::streamoff>(file.bytes().size()) == size)
            return LevelCacheFile::decode(file.bytes());
        // The order matters: seekg does nothing while the fail bit is set, so the state is cleared
        // before rewinding for the stream's read.
        in.clear();
        in.seekg(0);
    }
    return LevelCacheFile::decode(in);
}

// The file's root as the cache's root object; anything else is freed.
quarn::core::RefPtr<LevelSerialization> takeRoot(const quarn::reflect::Value& root, const std::string& name)
{
    // Holding the root at once is what frees it if the cast fails. On success the returned pointer
    // takes its own reference before this one is dropped.
    quarn::core::RefCountedRefPtr held(root.getRefCounted());
    // The cast gives null for an object of another type and for a null root alike, so both end in
    // the exception.
    auto* serialization = dynamic_cast<LevelSerialization*>(held.get());
    if (!serialization)
        QUARN_THROW(quarn::core::Exception, "can't load " + name);
    return quarn::core::RefPtr<LevelSerialization>(serialization);
}

// What ties the level's nodes to the running game stays out of the cache
// while it is written: the controllers of their live physics bodies (a body
// belongs to the running space, and no file can create it again) and the
// game materials that the entities put over the scene's own materials (they
// are put over them again when the read entities join a world). The nodes
// and visuals get them back, in their order, however the write ends.
class LiveStateAside
{
public:
    void setAside(quarn::objects::Node* node)
    {
        // Write calls this for the tree's nodes and again for the clones' nodes, with recursion in
        // each call, so the same node comes up repeatedly. It is handled on the first visit.
        if (!node || !m_visited.insert(node).second)
            return;
        setControllersAside(*node);
        if (quarn::objects::Visual* visual = node->getVisual()) {
            setMaterialAside(visual, nullptr, visual->getMaterial());
            for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes())
                setMaterialAside(nullptr, subMesh.get(), subMesh->getMaterial());
        }
        for (const quarn::objects::NodeRefPtr& child : node->getChildren())
            setAside(child.get());
    }

    ~LiveStateAside()
    {
        // Putting back just the physics controller would move it to the end. With A, P, B on the
        // node and P taken off, A and B remain; adding P gives A, B, P. Removing them all and
        // adding the saved list gives A, P, B again.
        for (Controllers& saved : m_controllers) {
            for (const auto& controller : saved.controllers)
                saved.node->removeController(controller.get());
            for (const auto& controller : saved.controllers)
                saved.node->addController(controller.get());
        }
        for (Material& saved : m_materials) {
            if (saved.visual)
                saved.visual->setMaterial(saved.material.get());
            else
                saved.subMesh->setMaterial(saved.material.get());
        }
    }

private:
    void setControllersAside(quarn::objects::Node& node)
    {
        // The full list is copied before anything is removed, since removing a controller while
        // walking the node's own list would change it underfoot. It also records the order for the
        // destructor.
        std::vector<quarn::core::RefPtr<quarn::core::Controller>> all;
        bool physics = false;
        for (quarn::core::Controller* controller : node.getControllers()) {
            all.emplace_back(controller);
            physics = physics || dynamic_cast<quarn::physics::RigidBodyController*>(controller);
        }
        // A node without a physics controller is not recorded, so the destructor leaves its
        // controllers alone.
        if (!physics)
            return;
        for (const auto& controller : all)
            if (dynamic_cast<quarn::physics::RigidBodyController*>(controller.get()))
                node.removeController(controller.get());
        // The saved references keep the node and the removed controllers alive until the
        // destructor runs, even if the node held the last one.
        m_controllers.push_back({quarn::objects::NodeRefPtr(&node), std::move(all)});
    }

    // The caller passes either a visual or a submesh and null for the other; the destructor tells
    // the two cases apart by the same rule.
    void setMaterialAside(quarn::objects::Visual* visual, quarn::objects::SubMesh* subMesh,
                          quarn::graphics::Material* material)
    {
        // Other materials belong in the cache and stay where they are; a null material fails the
        // cast and is skipped as well.
        if (!dynamic_cast<materials::DefaultMaterial*>(material))
            return;
        quarn::graphics::MaterialRefPtr base(materials::findBaseMaterial(material));
        // The entry is stored before setMaterial replaces the game material, which might otherwise
        // lose its last reference and be gone when it has to be put back.
        m_materials.push_back({quarn::objects::VisualRefPtr(visual), quarn::objects::SubMeshRefPtr(subMesh),
                               quarn::graphics::MaterialRefPtr(material)});
        if (visual)
            visual->setMaterial(base.get());
        else
            subMesh->setMaterial(base.get());
    }

    struct Controllers
    {
        quarn::objects::NodeRefPtr node;
        std::vector<quarn::core::RefPtr<quarn::core::Controller>> controllers;
    };
    struct Material
    {
        quarn::objects::VisualRefPtr visual;
        quarn::objects::SubMeshRefPtr subMesh;
        quarn::graphics::MaterialRefPtr material;
    };
    std::unordered_set<const quarn::objects::Node*> m_visited;
    std::vector<Controllers> m_controllers;
    std::vector<Material> m_materials;
};

} // namespace

LevelSerialization::LevelSerialization() = default;
LevelSerialization::~LevelSerialization() = default;

void LevelSerialization::addEntity(Entity* entity)
{
    // Null is ignored, but duplicates are not looked for: an entity added twice is listed twice.
    if (entity)
        m_entities.emplace_back(entity);
}

void LevelSerialization::removeEntity(Entity* entity)
{
    auto found = std::find(m_entities.begin(), m_entities.end(), entity);
    if (found != m_entities.end())
        m_entities.erase(found);
}

void LevelSerialization::write(Level& level, const std::string& path)
{
    WorldModel* world = level.getWorld();
    if (!world)
        QUARN_THROW(quarn::core::Exception, "Level '" + level.getName() + "' has no world to write");
    write(*world, level.getLevelNode(), path);
}

void LevelSerialization::write(const WorldModel& world, quarn::objects::Node* levelNode,
                               const std::string& path)
{
    QUARN_LOG(LOG_INFO) << "Serialize Level " << path << std::endl;
    MeshSerializers serializers;
    // A null level node gives null here without the warning below, and the cache is written with
    // the entities and no level node.
    auto* lodNode = dynamic_cast<renderer::LODNode*>(levelNode);
    if (levelNode && !lodNode)
        QUARN_LOG(LOG_WARNING) << "Level node '" << levelNode->getName()
                               << "' is no level-of-detail node; the cache goes without it" << std::endl;
    // Stays empty without a detail node, and then no clone is given a node in the loop below.
    std::unordered_set<const quarn::objects::Node*> tree;
    if (lodNode)
        collectTree(lodNode, tree);
    quarn::core::RefPtr<LevelSerialization> serialization(new LevelSerialization);
    for (const EntityRefPtr& entity : world.getEntities()) {
        EntityRefPtr clone(entity->clone());
        quarn::objects::Node* node = entity->getNode();
        // The clone gets the world's own node, not a copy of it, which is why live state must be
        // set aside before encoding. For a node outside the tree, the clone stays as clone() made
        // it.
        if (node && tree.count(node))
            clone->setNode(node);
        serialization->addEntity(clone.get());
    }
    serialization->setLodNode(lodNode);
    QUARN_LOG(LOG_INFO) << "Serializing " << serialization->getEntities().size() << " entities" << std::endl;
    // Declared after the serialization and the serializers, so it is destroyed before them: the
    // live state returns while the clones still exist, also when encoding or writing throws.
    LiveStateAside aside;
    for (const quarn::objects::Node* node : tree)
        aside.setAside(const_cast<quarn::objects::Node*>(node));
    // Clones can carry nodes that are not in the tree; those already treated are skipped by the
    // visited set.
    for (const EntityRefPtr& clone : serialization->getEntities())
        aside.setAside(clone->getNode());
    // Encoding finishes before writeFile is entered, so an exception while encoding leaves the
    // file at the path untouched.
    LevelCacheFile::writeFile(path, LevelCacheFile::encode(quarn::reflect::Value(serialization.get())));
}

void LevelSerialization::read(const std::string& name, Level& level)
{
    WorldModel* world = level.getWorld();
    if (!world)
        QUARN_THROW(quarn::core::Exception, "Level '" + level.getName() + "' has no world to read into");
    read(name, *world, [&level](quarn::objects::Node* node) { level.setLevelNode(node); });
}

void LevelSerialization::read(const std::string& name, WorldModel& world,
                              const std::function<void(quarn::objects::Node*)>& setLevelNode)
{
    QUARN_LOG(LOG_INFO) << "Deserialize Level " << name << std::endl;
    MeshSerializers serializers;
    // Emptying comes before the file is opened, so a missing or broken file leaves no entities of
    // the previous level behind.
    world.removeAllEntities();
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(name);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, name);
    quarn::core::RefPtr<LevelSerialization> serialization;
    // The meshes are checked inside this block, before an entity joins the world. Errors of the io
    // kind get the file name added and are rethrown with their type kept; takeRoot's exception
    // already names the file.
    try {
        serialization = takeRoot(decodeAsset(*asset), name);
        checkMeshes(*serialization);
    } catch (quarn::io::IOException& error) {
        error.setFileName(name);
        throw;
    }
    QUARN_LOG(LOG_INFO) << "Deserialized " << serialization->getEntities().size() << " entities" << std::endl;
    for (const EntityRefPtr& entity : serialization->getEntities())
        world.addEntity(entity.get());
    // The callback may be empty, and the node is then not handed on. A cache written without a
    // level node passes null, which the receiver has to accept.
    if (setLevelNode)
        setLevelNode(serialization->getLodNode());
}

void LevelSerialization::registerMeshSerializer()
{
    quarn::serialize::Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>(),
                                                     new quarn::visuals::MeshSerializer());
    quarn::graphics::serializers::registerSerializers(quarn::graphics::Display::instance());
}

void LevelSerialization::unregisterMeshSerializer()
{
    quarn::graphics::serializers::unregisterSerializers();
    // Unregistering hands back the serializer allocated in registerMeshSerializer, and it is
    // deleted here; deleting null does nothing.
    delete quarn::serialize::Serializer::unregisterSerializer(
        quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>());
}

} // namespace quarn::pebblewick
