/*
 * Writes worlds and their level nodes to cache files and reads them back into a second world,
 * comparing the two or checking that bad input is refused. LevelSerialization::write produces the
 * file, the asset manager has to know of it, and LevelSerialization::read fills the other world
 * and hands the level node to a callback. Several tests also go below that, calling
 * LevelCacheFile's encode and decode directly or changing bytes of a finished file. Serializers
 * for meshes and textures are registered globally, so the tests check that reading and writing
 * leave no mesh serializer behind.
 */
#include "apps/pebblewick/level/levelserialization.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

#include "apps/pebblewick/level/levelcachefile.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/texture.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"
#include "quarn/visuals/meshserializer.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "tests/apps/pebblewick/level/levelcachetestsupport.h"
#include "tests/support/scratchdirectory.h"

namespace {

using quarn::objects::Node;
using quarn::pebblewick::Entity;
using quarn::pebblewick::EntityRefPtr;
using quarn::pebblewick::LevelCacheFile;
using quarn::pebblewick::LevelSerialization;
using quarn::pebblewick::WorldModel;
using quarn::pebblewick::renderer::DetailLevel;
using quarn::pebblewick::renderer::DetailLevelRefPtr;
using quarn::pebblewick::renderer::LODNode;
using quarn::pebblewick::renderer::LODNodeRefPtr;
using quarn::pebblewick::test::CodeLevel;
using quarn::pebblewick::test::expectPropertiesEqual;

// Searches depth first, a node before its children, and returns the first match, so names should
// be unique in the tree searched. A null root gives null, which lets callers pass a level node
// that may not have been read.
Node* findNode(Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    if (root->getName() == name)
        return root;
    for (const quarn::objects::NodeRefPtr& child : root->getChildren())
        if (Node* found = findNode(child.get(), name))
            return found;
    return nullptr;
}

// Joins the indices of the submeshes in their order. Each is widened to 32 bits, so two meshes
// compare by the vertices they name, whatever element size their buffers use.
std::vector<std::uint32_t> indicesOf(quarn::objects::Visual& visual)
{
    std::vector<std::uint32_t> out;
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual.getSubMeshes()) {
        quarn::graphics::IndexBuffer& buffer = *subMesh->getIndexBuffer();
        // The lock lasts for one turn of the loop, so a buffer is released before the next one is
        // locked.
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < buffer.getIndexCount(); ++i)
            out.push_back(
                quarn::graphics::IndexBuffer::readIndex(lock.as<std::uint8_t>(), buffer.getElementSize(), i));
    }
    return out;
}

// The cast makes both no serializer at all and a serializer of another class count as not
// registered.
bool meshSerializerRegistered()
{
    return dynamic_cast<quarn::visuals::MeshSerializer*>(quarn::serialize::Serializer::getSerializer(
               quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>())) != nullptr;
}

// Adds the round trip to the cache fixture: world() is the source, otherWorld() the target, and
// loadedLevelNode receives the tree that was read.
class LevelSerializationTest : public quarn::pebblewick::test::LevelCacheTest
{
protected:
    // Writes the world and the level node to the cache "name".level and
    // reads it back into the other world.
    void writeAndRead(Node* levelNode, const std::string& name = "roundtrip")
    {
        const std::string path = "assets/bin/level/" + name + ".level";
        LevelSerialization::write(world(), levelNode, path);
        // Once the asset folders have been searched, a file written later has to be announced by
        // hand. Before the first read this is not needed, as the search in read() comes after the
        // file was written.
        if (m_searching)
            quarn::assets::AssetManager::instanceMutable().createAsset(path);
        read(name);
    }

    void read(const std::string& name)
    {
        // The search is put off until the first read so that it finds the files the test has
        // written by then, and it runs once per test.
        if (!m_searching) {
            searchAssetFolders();
            m_searching = true;
        }
        // The asset is asked for by its bare file name, without the folder it was written to. The
        // callback stores the node in a counted reference, which keeps the tree alive after read
        // returns.
        LevelSerialization::read(name + ".level", otherWorld(),
                                 [this](Node* node) { loadedLevelNode = node; });
    }

    Entity* loaded(const std::string& name) { return otherWorld().getEntityByName(name); }

    // Stays null when the file holds no level node, which several tests rely on.
    quarn::objects::NodeRefPtr loadedLevelNode;

private:
    // True from the first read on; tells writeAndRead that new files need createAsset.
    bool m_searching = false;
};

TEST_F(LevelSerializationTest, RoundTripKeepsEntitiesInOrderAndNodesInsideTheLevelTree)
{
    CodeLevel level;
    level.fill(world());
    // Read replaces what the world held before.
    otherWorld().addEntity(new quarn::pebblewick::GenericEntity);
    writeAndRead(level.levelNode.get());

    // The names are compared as a list, so this checks the order as well, and also that the entity
    // added to the other world beforehand is gone.
    EXPECT_EQ(entityNames(otherWorld()), (std::vector<std::string>{"rock", "ledge", "outside"}));
    ASSERT_NE(loadedLevelNode, nullptr);
    // A different pointer shows that the tree was built from the file and is not the one still
    // held by the level.
    EXPECT_NE(loadedLevelNode.get(), level.levelNode.get());
    Node* rock = findNode(loadedLevelNode.get(), "rock");
    Node* ledge = findNode(loadedLevelNode.get(), "ledge");
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(ledge, nullptr);
    // Entities point into the very tree that became the level node.
    EXPECT_EQ(loaded("rock")->getNode(), rock);
    EXPECT_EQ(loaded("ledge")->getNode(), ledge);
    EXPECT_EQ(loaded("outside")->getNode(), nullptr);
    for (const char* name : {"rock", "ledge", "outside"}) {
        SCOPED_TRACE(name);
        // Identifiers must survive the trip unchanged, not be handed out anew on loading.
        EXPECT_EQ(loaded(name)->identifier(), world().getEntityByName(name)->identifier());
        expectPropertiesEqual(*world().getEntityByName(name), *loaded(name));
    }

    // The geometry came with the file.
    Node* original = findNode(level.levelNode.get(), "ledge");
    auto* mesh = dynamic_cast<quarn::objects::Mesh*>(ledge->getVisual());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(),
              original->getVisual()->getVertexBuffer()->getVertexCount());
    // Compares the index values themselves; the vertex check above covers the count alone.
    EXPECT_EQ(indicesOf(*mesh), indicesOf(*original->getVisual()));
    // Writing and reading register the serializer for their own duration, so none may remain after
    // both.
    EXPECT_FALSE(meshSerializerRegistered());
}

// The game's materials go over the scene's own when entities join a world;
// the cache keeps the scene's own (here none: a game material alone could
// not even be written), and the running level keeps
// the game's.
TEST_F(LevelSerializationTest, TheCacheHoldsTheScenesOwnMaterialsAndTheLevelKeepsTheGames)
{
    CodeLevel level;
    level.fill(world());
    Node* ledge = findNode(level.levelNode.get(), "ledge");
    ASSERT_NE(ledge, nullptr);
    quarn::core::RefPtr<quarn::pebblewick::materials::DefaultMaterial> game =
        new quarn::pebblewick::materials::DefaultMaterial;
    // Set after fill, so the entities have already joined the world and this material is the last
    // one put on the visual.
    ledge->getVisual()->setMaterial(game.get());

    writeAndRead(level.levelNode.get());

    // The write must leave the running level's visual as it was, with the very same material
    // object.
    EXPECT_EQ(ledge->getVisual()->getMaterial(), game.get());
    Node* read = findNode(loadedLevelNode.get(), "ledge");
    ASSERT_NE(read, nullptr);
    // The cast gives null both for no material and for one of another class; either will do, as
    // long as the game's material did not get into the file.
    EXPECT_EQ(dynamic_cast<quarn::pebblewick::materials::DefaultMaterial*>(read->getVisual()->getMaterial()), nullptr);
}

TEST_F(LevelSerializationTest, NodesBelowADetailNodeAreFoundThroughItsFirstDetailLevelOnly)
{
    // "lod" has a near level holding "fine" and a far level holding
    // "coarse"; only the near level counts as inside the level tree.
    quarn::pebblewick::renderer::LODNodeRefPtr levelNode = new LODNode;
    levelNode->setName("level");
    LODNodeRefPtr lod = new LODNode;
    lod->setName("lod");
    levelNode->addChild(lod.get());
    DetailLevelRefPtr nearLevel = new DetailLevel(10.0f);
    DetailLevelRefPtr farLevel = new DetailLevel(100.0f);
    // Added far before near on purpose: the first detail level is the one with the smallest
    // distance, 10, not the one added first.
    lod->addDetailLevel(farLevel.get());
    lod->addDetailLevel(nearLevel.get());
    Node* fine = Node::createChild("fine", nearLevel->getNode(), CodeLevel::boxMesh(1.0f).get());
    Node* coarse = Node::createChild("coarse", farLevel->getNode(), CodeLevel::boxMesh(2.0f).get());
    // Both entities get a node of the tree, so the difference after reading comes from the detail
    // level alone. Naming the entity renames its node, hence the searches for "onFine" and
    // "onCoarse" below instead of "fine" and "coarse".
    for (auto [name, node] : {std::pair{"onCoarse", coarse}, std::pair{"onFine", fine}}) {
        quarn::core::RefPtr<quarn::pebblewick::GenericEntity> entity = new quarn::pebblewick::GenericEntity;
        entity->setType("marker");
        entity->setNode(node);
        entity->setName(name);
        world().addEntity(entity.get());
    }
    writeAndRead(levelNode.get());

    auto* loadedRoot = dynamic_cast<LODNode*>(loadedLevelNode.get());
    ASSERT_NE(loadedRoot, nullptr);
    ASSERT_EQ(loadedRoot->getChildren().size(), 1u);
    auto* loadedLod = dynamic_cast<LODNode*>(loadedRoot->getChildren()[0].get());
    ASSERT_NE(loadedLod, nullptr);
    // The levels come back sorted, each node once among the children.
    ASSERT_EQ(loadedLod->getDetailLevels().size(), 2u);
    EXPECT_FLOAT_EQ(loadedLod->getDetailLevels()[0]->getDistance(), 10.0f);
    EXPECT_FLOAT_EQ(loadedLod->getDetailLevels()[1]->getDistance(), 100.0f);
    // The nodes of the detail levels are also children of the detail node. Restoring both lists
    // must not add them twice, which would give 4.
    EXPECT_EQ(loadedLod->getChildren().size(), 2u);
    // An entity names its node after itself.
    Node* loadedFine = findNode(loadedLod->firstLevelNode(), "onFine");
    ASSERT_NE(loadedFine, nullptr);
    EXPECT_EQ(loaded("onFine")->getNode(), loadedFine);
    // The coarse node itself is read back, as the next check shows; what is lost is the entity's
    // link to it.
    EXPECT_EQ(loaded("onCoarse")->getNode(), nullptr);
    EXPECT_NE(findNode(loadedLod->getDetailLevels()[1]->getNode(), "onCoarse"), nullptr);
}

TEST_F(LevelSerializationTest, APlainLevelNodeIsLeftOutWithItsEntityNodes)
{
    CodeLevel level;
    level.fill(world());
    quarn::objects::NodeRefPtr plain = new Node;
    // Loops over a copy of the child list, because giving a child to a new parent may change the
    // list of the old one during the loop.
    for (const quarn::objects::NodeRefPtr& child : Node::ChildList(level.levelNode->getChildren()))
        plain->addChild(child.get());
    writeAndRead(plain.get());
    // Only a detail node can be the cache's level node. With a plain one the file holds no tree,
    // and an entity whose node was in it comes back with a null node.
    EXPECT_EQ(loadedLevelNode, nullptr);
    EXPECT_EQ(loaded("ledge")->getNode(), nullptr);
}

TEST_F(LevelSerializationTest, AnEmptyWorldWithoutLevelNodeRoundTrips)
{
    // Gives the read something to remove; otherwise an empty world afterwards would prove nothing.
    otherWorld().addEntity(new quarn::pebblewick::GenericEntity);
    writeAndRead(nullptr);
    EXPECT_TRUE(otherWorld().getEntities().empty());
    EXPECT_EQ(loadedLevelNode, nullptr);
}

// Every damage to the header or the content is refused before anything is
// made, the world stays empty and the serializers are gone again; a file on
// disk is read mapped into memory, any other asset through its stream, and
// both refuse alike.
TEST_F(LevelSerializationTest, DamagedFilesAreRefusedWithTheWorldLeftEmpty)
{
    CodeLevel level;
    level.fill(world());
    LevelSerialization::write(world(), level.levelNode.get(), "assets/bin/level/good.level");
    const std::string good = quarn::test::readFile(work / "assets/bin/level/good.level");
    // Makes sure that the offsets used below, up to 40 bytes into the content, lie inside the
    // file.
    ASSERT_GT(good.size(), LevelCacheFile::HEADER_SIZE + 64);
    // Returns a copy with one bit of the byte at the given offset inverted. The good bytes stay
    // untouched, so each case has a single fault.
    const auto flip = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        return bytes;
    };
    // Each case pairs the damaged bytes with a part of the message it must cause, so that a file
    // refused for the wrong reason fails too. A changed content byte is reported by the checksum,
    // while a missing or extra byte is already caught by the size in the header: one byte less or
    // more than it names is enough.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"magic", flip(0), "Not a level cache file"},
        {"version", flip(8), "Level cache format"},
        {"types", flip(12), "other entity, node or mesh types"},
        {"size", flip(20), "header names"},
        {"checksum", flip(28), "checksum"},
        {"content", flip(LevelCacheFile::HEADER_SIZE + 40), "checksum"},
        {"truncated", good.substr(0, good.size() - 1), "header names"},
        {"appended", good + "x", "header names"},
        {"header only", good.substr(0, LevelCacheFile::HEADER_SIZE), "header names"},
        {"short", good.substr(0, 10), "shorter than its header"},
        {"engine file without header", good.substr(LevelCacheFile::HEADER_SIZE), "Not a level cache file"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own for each case keeps an asset from an earlier case from being read in
        // its place.
        const std::string name = "broken" + std::to_string(index++);
        quarn::test::writeFile(work / "assets/bin/level" / (name + ".level"), c.bytes);
        quarn::assets::AssetManager::instanceMutable().createAsset("assets/bin/level/" + name + ".level");
        // An entity is put in before each read, so the empty world checked below shows that even a
        // refused read clears the old contents.
        otherWorld().addEntity(new quarn::pebblewick::GenericEntity);
        try {
            read(name);
            // Reached when nothing was thrown. It records the failure and goes on, so the
            // remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const quarn::io::ContentException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_EQ(error.getFileName(), name + ".level");
        }
        EXPECT_TRUE(otherWorld().getEntities().empty());
        EXPECT_FALSE(meshSerializerRegistered());
        // The same bytes again through a stream, without the asset manager; the message must be
        // the same one. No file name is checked, since a bare stream has none.
        std::istringstream stream(c.bytes);
        try {
            LevelCacheFile::decode(stream);
            ADD_FAILURE() << "decode";
        } catch (const quarn::io::ContentException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // The good file itself reads, mapped and as a stream.
    read("good");
    EXPECT_EQ(otherWorld().getEntities().size(), 3u);
    // Calling decode directly bypasses LevelSerialization::read, so the test registers the
    // serializers for the meshes in the file itself and takes them away again afterwards.
    LevelSerialization::registerMeshSerializer();
    {
        std::istringstream stream(good);
        // Takes a counted reference to the decoded root, which frees it at the end of this block,
        // before the serializers are unregistered.
        const quarn::core::RefCountedRefPtr root(LevelCacheFile::decode(stream).getRefCounted());
        const auto* streamed = dynamic_cast<const LevelSerialization*>(root.get());
        ASSERT_NE(streamed, nullptr);
        EXPECT_EQ(streamed->getEntities().size(), 3u);
    }
    LevelSerialization::unregisterMeshSerializer();
}

// A type of no level: serializable, yet no cache may make one.
class Stranger : public quarn::core::RefCounted
{
public:
    // Counts constructions, so a test can tell whether reading a file made an object, even one
    // that was dropped at once.
    Stranger() { ++made; }
    static inline int made = 0;
    int value = 7;
};

void registerStranger()
{
    // The type registry is shared by the whole process. A local static is initialized once, so
    // calling this function again does not register the type twice.
    static const bool done = [] {
        quarn::reflect::Reflector<Stranger>("quarn::pebblewick::test::Stranger")
            .base<quarn::core::RefCounted>()
            .annotate(new quarn::serialize::SerializationAnnotation)
            .constructor<>()
            .property("value", &Stranger::value);
        return true;
    }();
    (void)done;
}

TEST_F(LevelSerializationTest, OnlyLevelTypesAreMadeAndTheRootMustBeTheCachesOwn)
{
    registerStranger();
    // Being registered, serializable and constructible is not enough; the cache has its own notion
    // of which types belong to a level.
    EXPECT_FALSE(LevelCacheFile::isCacheType(
        *quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::pebblewick::test::Stranger")));
    quarn::core::RefPtr<Stranger> stranger = new Stranger;
    // Taken after the test made its own Stranger, so any further construction shows up as a
    // difference.
    const int before = Stranger::made;
    quarn::test::writeFile(work / "assets/bin/level/stranger.level",
                           LevelCacheFile::encode(quarn::reflect::Value(stranger.get())));
    try {
        read("stranger");
        ADD_FAILURE() << "read";
    } catch (const quarn::io::ContentException& error) {
        EXPECT_NE(std::string(error.what()).find("may not be created"), std::string::npos) << error.what();
    }
    // The type has to be refused before its constructor runs, not after the object exists.
    EXPECT_EQ(Stranger::made, before);

    // A node is a level type, but not the root of a cache.
    quarn::objects::NodeRefPtr node = new Node;
    // This file passes the type check, since nodes are allowed. It fails later, when the root
    // turns out not to be a LevelSerialization, and so with a different message from the one
    // above.
    quarn::test::writeFile(work / "assets/bin/level/node.level",
                           LevelCacheFile::encode(quarn::reflect::Value(node.get())));
    // The read of "stranger" has already searched the folders, so this file must be announced.
    quarn::assets::AssetManager::instanceMutable().createAsset("assets/bin/level/node.level");
    try {
        read("node");
        ADD_FAILURE() << "read";
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "can't load node.level");
    }
}

TEST_F(LevelSerializationTest, MeshIndicesMustNameVertices)
{
    CodeLevel level;
    level.fill(world());
    quarn::objects::Visual* rock = findNode(level.levelNode.get(), "rock")->getVisual();
    quarn::graphics::IndexBuffer& indices = *rock->getSubMeshes().front()->getIndexBuffer();
    {
        // The inner block releases the lock before the mesh is written to the cache.
        quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ_WRITE);
        // Vertices count from 0, so an index equal to the vertex count is the first invalid one:
        // with 24 vertices, 23 is still good and 24 is not.
        quarn::graphics::IndexBuffer::writeIndex(lock.as<std::uint8_t>(), indices.getElementSize(), 1,
                                                 rock->getVertexBuffer()->getVertexCount());
    }
    EXPECT_THROW(writeAndRead(level.levelNode.get(), "pastend"), quarn::core::Exception);
    EXPECT_TRUE(otherWorld().getEntities().empty());

    // Indices without any vertices.
    rock->setVertexBuffer(nullptr);
    // With no vertices there is no valid index at all, not even 0, so a mesh that still has
    // indices must be refused.
    EXPECT_THROW(writeAndRead(level.levelNode.get(), "novertices"), quarn::io::ContentException);
}

// The file is written beside its place and renamed: a failure leaves what
// was there and no partial file.
TEST_F(LevelSerializationTest, AFailedWriteLeavesNoPartialFile)
{
    CodeLevel level;
    level.fill(world());
    // The missing folder is an error and is not created on the way, as the next check confirms.
    EXPECT_THROW(LevelSerialization::write(world(), level.levelNode.get(), "assets/bin/nofolder/x.level"),
                 quarn::io::FileNotWritableException);
    EXPECT_FALSE(std::filesystem::exists(work / "assets/bin/nofolder"));

    // A folder where the file should go cannot be replaced by it.
    std::filesystem::create_directories(work / "assets/bin/level/taken.level/inside");
    // The target is a folder with something in it, so the content can be written beside it but the
    // final rename fails. This reaches the clean-up after a late failure, where the first case
    // fails on opening the file.
    EXPECT_THROW(LevelSerialization::write(world(), level.levelNode.get(), "assets/bin/level/taken.level"),
                 quarn::io::IOException);
    EXPECT_TRUE(std::filesystem::is_directory(work / "assets/bin/level/taken.level/inside"));
    EXPECT_FALSE(std::filesystem::exists(work / "assets/bin/level/taken.level.partial"));
    // The serializers must also be taken away when the write ends in an exception.
    EXPECT_FALSE(meshSerializerRegistered());
}

TEST_F(LevelSerializationTest, TheSerializersComeAndGo)
{
    LevelSerialization::registerMeshSerializer();
    EXPECT_TRUE(meshSerializerRegistered());
    // The same call registers a serializer for textures as well, not just for meshes.
    EXPECT_NE(quarn::serialize::Serializer::getSerializer(
                  quarn::reflect::TypeInfoPtr::of<quarn::graphics::Texture>()),
              nullptr);
    LevelSerialization::unregisterMeshSerializer();
    EXPECT_FALSE(meshSerializerRegistered());
}

TEST_F(LevelSerializationTest, ScriptsSeeTheEntitiesAndTheLevelNode)
{
    quarn::reflect::Type* type =
        quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::pebblewick::LevelSerialization");
    ASSERT_NE(type, nullptr);
    // The instance made through reflection is put in a counted reference, which frees it at the
    // end of the test.
    quarn::core::RefPtr<LevelSerialization> made(type->instantiate().getPointer<LevelSerialization>());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->getEntities().empty());
    EXPECT_EQ(made->getLodNode(), nullptr);

    const quarn::reflect::Value object(made.get());
    quarn::reflect::ContainerAnnotation* entities =
        type->getProperty(object, "entities")->getContainerAnnotation();
    ASSERT_NE(entities, nullptr);
    EntityRefPtr entity = new quarn::pebblewick::GenericEntity;
    // Adds the same entity twice on purpose: the container keeps duplicates, so the count is 2,
    // and remove takes out one occurrence and leaves the other.
    entities->elementAdder()->add(object, quarn::reflect::Value(entity.get()));
    entities->elementAdder()->add(object, quarn::reflect::Value(entity.get()));
    EXPECT_EQ(entities->elementCounter()->count(object), 2u);
    entities->elementRemover()->remove(object, quarn::reflect::Value(entity.get()));
    EXPECT_EQ(made->getEntities().size(), 1u);
    entities->elementRemover()->clear(object);
    EXPECT_TRUE(made->getEntities().empty());
    // The one reference left is the test's own, so the container gave back both of those it took.
    EXPECT_EQ(entity->getReferenceCount(), 1);

    LODNodeRefPtr node = new LODNode;
    type->getProperty(object, "lodNode")->setValue(object, quarn::reflect::Value(node.get()));
    EXPECT_EQ(made->getLodNode(), node.get());
}

} // namespace
