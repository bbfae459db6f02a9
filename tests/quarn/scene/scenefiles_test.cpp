/*
 * Checks how scenes pass between memory, serialized bytes and source files that need importing. A
 * stub importer registered through reflection turns short text files into nodes, so imports can be
 * tested with a few lines of input. Some round trips stay in memory through save and loadScene,
 * while others go through the resource loader and the asset manager, rooted in a scratch
 * directory. The asset manager and the serializer registry are shared by the whole process, so the
 * fixture resets the manager around each test, and tests that register serializers unregister them
 * again.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourceloader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/box.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/sceneassetbuilder.h"
#include "quarn/scene/sceneimporter.h"
#include "quarn/scene/sceneloader.h"
#include "quarn/scene/sceneresource.h"
#include "quarn/scene/scopedserializer.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/quarn/objects/primitivefixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::scene {
namespace {

using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using quarn::reflect::TypeInfoPtr;
using quarn::serialize::Serializer;

// Stands in for the Maya importer: "STUBMA" and then one node name a line.
class StubMayaImporter : public SceneImporter
{
public:
    // Fails before touching the scene if the first line is missing or differs from the header.
    // After it, "rock" gives a bare node and "+tree" a node named "tree" with a mesh; empty lines
    // are skipped. All nodes become direct children of the scene, in file order.
    bool importStream(std::istream& stream, Scene& scene) override
    {
        std::string line;
        if (!std::getline(stream, line) || line != "STUBMA")
            return false;
        while (std::getline(stream, line)) {
            if (line.empty())
                continue;
            // "+name": the node carries a mesh of a unit box.
            if (line[0] != '+') {
                Node::createChild(line, &scene, nullptr);
                continue;
            }
            quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(1.0f);
            // The box's geometry has to be up to date before loadVisual takes it over into the
            // mesh.
            box->updateMeshIfDirty();
            quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
            mesh->loadVisual(box.get());
            // Mesh and submesh each have a material of their own, so both are cleared to keep
            // materials out of the saved files.
            mesh->setMaterial(nullptr);
            mesh->getSubMeshes()[0]->setMaterial(nullptr);
            Node::createChild(line.substr(1), &scene, mesh.get());
        }
        return true;
    }
    // Callers count up from 0 until they get null, so "ma" is the single extension.
    const char* extension(unsigned index) const override { return index == 0 ? "ma" : nullptr; }
    const char* formatName() const override { return "stub maya"; }
};

void registerStub()
{
    // SetUp calls this for every test, but the initializer of a static local runs once per
    // process, so the type is registered a single time. The base and constructor entries let code
    // working through reflection see it as a SceneImporter and create one.
    static const bool done = [] {
        quarn::reflect::Reflector<StubMayaImporter>("quarn::scene::test::StubMayaImporter")
            .base<SceneImporter>()
            .constructor<>();
        return true;
    }();
    (void)done;
}

std::string saveValue(const quarn::reflect::Value& root, bool binary)
{
    std::ostringstream out;
    quarn::serialize::BinarySaveToken binaryToken;
    quarn::serialize::XMLSaveToken xmlToken;
    // Both tokens exist whichever is chosen, because the reference must bind to an object that
    // lives until the save is done. The casts give the two branches a common type.
    quarn::serialize::SaveToken& token =
        binary ? static_cast<quarn::serialize::SaveToken&>(binaryToken) : static_cast<quarn::serialize::SaveToken&>(xmlToken);
    Serializer::saveToStream(out, root, token);
    return out.str();
}

std::string save(Node* root, bool binary) { return saveValue(quarn::reflect::Value(root), binary); }

// Gives null when the loader returns no resource or one of another type; exceptions from the
// loader pass through to the caller. The returned reference is taken while the resource is still
// held, so the scene outlives it.
SceneRefPtr loadScene(const std::string& bytes)
{
    std::istringstream in(bytes);
    quarn::assets::ResourceRefPtr resource = SceneLoader().load(in);
    auto* sceneResource = dynamic_cast<SceneResource*>(resource.get());
    return sceneResource ? SceneRefPtr(sceneResource->getScene()) : SceneRefPtr();
}

class SceneFilesTest : public quarn::objects::test::PrimitiveFixture
{
protected:
    // The base fixture is set up first and torn down last. Providers left by earlier tests are
    // removed before the root moves to the scratch directory, so that names like "level.ma" are
    // looked up there.
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        registerStub();
        m_dir = quarn::test::freshScratchDirectory("scenefiles");
        manager().unregisterAllProviders();
        manager().setRootDirectory(m_dir.string());
        // Scene builds are tested on their own; here sources load as they are.
        manager().deleteAssetBuilders();
    }
    // The manager is turned away from the scratch directory before that directory is deleted. A
    // builder added by a test stays with the manager until the next SetUp deletes it.
    void TearDown() override
    {
        manager().unregisterAllProviders();
        manager().setRootDirectory(".");
        std::filesystem::remove_all(m_dir);
        PrimitiveFixture::TearDown();
    }
    static quarn::assets::AssetManager& manager() { return quarn::assets::AssetManager::instanceMutable(); }
    void write(const std::string& name, const std::string& content) { quarn::test::writeFile(m_dir / name, content); }

    std::filesystem::path m_dir;
};

TEST_F(SceneFilesTest, FormatIsToldByContentAndRootsAreWrappedOrRefused)
{
    SceneRefPtr scene(new Scene);
    Node::createChild("child", scene.get(), nullptr);
    // Both formats go through the same loadScene, which is not told which one it gets, so the
    // loader has to tell them apart from the bytes.
    for (bool binary : {true, false}) {
        SceneRefPtr loaded = loadScene(save(scene.get(), binary));
        ASSERT_TRUE(loaded) << binary;
        ASSERT_EQ(loaded->getChildren().size(), 1u);
        EXPECT_EQ(loaded->getChildren()[0]->getName(), "child");

        // A plain node becomes the only child of a new scene.
        NodeRefPtr plain(new Node);
        plain->setName("plain");
        SceneRefPtr wrapped = loadScene(save(plain.get(), binary));
        ASSERT_TRUE(wrapped);
        ASSERT_EQ(wrapped->getChildren().size(), 1u);
        EXPECT_EQ(wrapped->getChildren()[0]->getName(), "plain");

        // A root that is no node is dropped without an exception.
        EXPECT_FALSE(loadScene(saveValue(quarn::reflect::Value(quarn::math::Vector(1, 2, 3)), binary)));
    }
    // Text in neither format must give null, not an exception.
    EXPECT_FALSE(loadScene("no engine file at all"));

    // XML under the binary extension loads through the file's loader choice.
    write("xml.quarn", save(scene.get(), false));
    quarn::assets::ResourceRefPtr resource = quarn::assets::ResourceLoader::loadResourceFromFile("xml.quarn");
    ASSERT_TRUE(resource);
    EXPECT_EQ(dynamic_cast<Scene*>(resource->data())->getChildren().size(), 1u);

    SceneLoader loader;
    // Index 2 holds the last extension and null at 3 ends the list, so adding an extension changes
    // both checks.
    EXPECT_STREQ(loader.extension(2), "scene");
    EXPECT_EQ(loader.extension(3), nullptr);
}

TEST_F(SceneFilesTest, ImportedSceneIsSavedAsAReferenceAndImportedAgain)
{
    write("level.ma", "STUBMA\nrock\ntree\n");
    // Loading by name runs the importer and records the file name in the scene; that name is what
    // makes later saves write a reference.
    SceneRefPtr scene(Scene::loadFromFile("level.ma"));
    EXPECT_EQ(scene->getImportFilename(), "level.ma");
    ASSERT_EQ(scene->getChildren().size(), 2u);

    for (bool binary : {true, false}) {
        const std::string bytes = save(scene.get(), binary);
        EXPECT_EQ(bytes.find("rock"), std::string::npos) << "only the reference is stored";
        // The bytes hold no nodes, so the two children can come back only by importing "level.ma"
        // again, which must still be in the scratch directory.
        SceneRefPtr loaded = loadScene(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->getImportFilename(), "level.ma");
        ASSERT_EQ(loaded->getChildren().size(), 2u);
        EXPECT_EQ(loaded->getChildren()[1]->getName(), "tree");
    }

    // A scene built in code is stored in full.
    SceneRefPtr built(new Scene);
    Node::createChild("rock", built.get(), nullptr);
    // Also shows that node names stand as readable text in binary output, without which the search
    // for "rock" in the loop above would prove nothing for that format.
    EXPECT_NE(save(built.get(), true).find("rock"), std::string::npos);

    write("broken.ma", "not the stub format\n");
    // The importer answers false for the wrong header, and loadFromFile has to turn that into an
    // exception.
    EXPECT_THROW(Scene::loadFromFile("broken.ma"), quarn::core::Exception);
}

TEST_F(SceneFilesTest, BadReferencesLeaveAValidEmptyScene)
{
    // A file referring to itself, one referring to another that refers back,
    // and names outside the assets.
    SceneRefPtr self(new Scene);
    // An import name on an otherwise empty scene is enough to save a bare reference; no import
    // takes place here.
    self->setImportFilename("self.quarn");
    write("self.quarn", save(self.get(), true));
    SceneRefPtr a(new Scene);
    a->setImportFilename("b.quarn");
    SceneRefPtr b(new Scene);
    b->setImportFilename("a.quarn");
    // The names are crossed: "a.quarn" refers to "b.quarn" and the other way round. Loading
    // "a.quarn" leads to "b.quarn" and back to "a.quarn", where the chain has to be cut.
    write("a.quarn", save(a.get(), true));
    write("b.quarn", save(b.get(), true));

    for (const char* name : {"self.quarn", "a.quarn"}) {
        // A new capture for each name keeps a message from one round from satisfying the next.
        quarn::test::LogCapture log;
        quarn::assets::ResourceRefPtr resource = quarn::assets::ResourceLoader::loadResourceFromFile(name);
        ASSERT_TRUE(resource) << name;
        EXPECT_TRUE(log.contains("refers to itself")) << name;
    }
    // An absolute path, one that climbs at once and one that climbs after going down:
    // "sub/../../x.quarn" comes to "../x.quarn", so looking at the first part alone would not
    // catch it.
    for (const char* path : {"/etc/hostname", "../outside.quarn", "sub/../../x.quarn"}) {
        SceneRefPtr outside(new Scene);
        outside->setImportFilename(path);
        quarn::test::LogCapture log;
        SceneRefPtr loaded = loadScene(save(outside.get(), true));
        ASSERT_TRUE(loaded) << path;
        EXPECT_TRUE(loaded->getChildren().empty());
        EXPECT_TRUE(log.contains("is not an asset name")) << path;
    }
}

// Lists the property names of the first value of the given type, in file order, or nothing if no
// such value is found. The search works on plain text and depends on the writer's indentation of
// two spaces for outer values.
std::vector<std::string> propertyNames(const std::string& xml, const std::string& typeName)
{
    // Values are written side by side; the property chunks of the first
    // value of that type sit one level inside it.
    std::vector<std::string> names;
    std::size_t start = xml.find("type=\"" + typeName + "\"");
    // Both searches run backwards from the match and land on the same line break only if the
    // match's own line opens a value indented by two spaces. For a deeper value the first search
    // ends at an earlier line, so the match is skipped.
    while (start != std::string::npos && xml.rfind("\n  <value", start) < xml.rfind('\n', start) - 1)
        start = xml.find("type=\"" + typeName + "\"", start + 1);
    if (start == std::string::npos)
        return names;
    // Closing tags of nested values are indented further, so this finds the end of the same value.
    const std::size_t end = xml.find("\n  </value>", start);
    const std::string body = xml.substr(start, end - start);
    const std::string opening = "<property name=\"";
    for (std::size_t at = body.find(opening); at != std::string::npos; at = body.find(opening, at + 1)) {
        // For name="material" this points at the "m", and the next quote lies 8 characters on,
        // which gives the length.
        const std::size_t from = at + opening.size();
        names.push_back(body.substr(from, body.find('"', from) - from));
    }
    return names;
}

TEST_F(SceneFilesTest, MeshesAndSubMeshesStoreExactlyTheirGeometryProperties)
{
    quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(2.0f);
    box->updateMeshIfDirty();
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    mesh->loadVisual(box.get());
    mesh->setName("rock");
    // Materials are stored by their own serializers; here only geometry.
    mesh->setMaterial(nullptr);
    mesh->getSubMeshes()[0]->setMaterial(nullptr);
    SceneRefPtr scene(new Scene);
    Node::createChild("holder", scene.get(), mesh.get());

    // The serializers are registered just for this save. The scoped graphics object ends with the
    // lambda, and the mesh serializer is removed by hand before that.
    const std::string xml = [&] {
        std::ostringstream out;
        quarn::serialize::XMLSaveToken token;
        // The serializer is created by its type name through reflection. The unique_ptr owns it
        // until release hands it to the registry, and unregisterSerializer later returns it for
        // deletion.
        std::unique_ptr<Serializer> meshSerializer(
            quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::visuals::MeshSerializer")->instantiate()
                .getPointer<Serializer>());
        Serializer::registerSerializer(TypeInfoPtr::of<quarn::objects::Mesh>(), meshSerializer.release());
        ScopedGraphicsSerializers graphics;
        Serializer::saveToStream(out, quarn::reflect::Value(scene.get()), token);
        delete Serializer::unregisterSerializer(TypeInfoPtr::of<quarn::objects::Mesh>());
        return out.str();
    }();
    // Compares whole lists, so an extra, missing or reordered property fails, not just a wrong
    // name.
    EXPECT_EQ(propertyNames(xml, "quarn::objects::Mesh"),
              (std::vector<std::string>{"name", "vertexBuffer", "subMeshes", "material"}))
        << xml;
    EXPECT_EQ(propertyNames(xml, "quarn::objects::SubMesh"), (std::vector<std::string>{"indexBuffer", "material"}));

    // The registrations made for saving are gone by now, so loading has to bring its own
    // serializers.
    SceneRefPtr loaded = loadScene(xml);
    ASSERT_TRUE(loaded);
    quarn::objects::Visual* visual = loaded->getChildren()[0]->getVisual();
    ASSERT_NE(visual, nullptr);
    ASSERT_NE(visual->getVertexBuffer(), nullptr);
    // A box with four corners of its own for each of six faces has 6 * 4 = 24 vertices.
    EXPECT_EQ(visual->getVertexBuffer()->getVertexCount(), 24u);
    EXPECT_EQ(indices(*visual->getSubMeshes()[0]->getIndexBuffer()), indices(*box->getSubMeshes()[0]->getIndexBuffer()));
}

// Marks serializers others registered, to see they survive.
class ForeignSerializer : public quarn::serialize::DefaultSerializer
{
public:
    Serializer* clone() const override { return new ForeignSerializer; }
};

TEST_F(SceneFilesTest, LoadsAndBuildsLeaveTheSerializerRegistryAsTheyFoundIt)
{
    const TypeInfoPtr meshType = TypeInfoPtr::of<quarn::objects::Mesh>();
    const TypeInfoPtr vertexType = TypeInfoPtr::of<quarn::graphics::VertexBuffer>();
    SceneRefPtr scene(new Scene);
    const std::string good = save(scene.get(), true);
    // Half the bytes make a load break off midway, the case in which temporary registrations are
    // most easily left behind.
    const std::string broken = good.substr(0, good.size() / 2);
    write("level.ma", "STUBMA\nrock\n");
    write("bad.ma", "not the stub\n");

    // Runs the builder directly on an opened source and target, without the manager choosing it. A
    // failing build leaves by exception before close, and the references are dropped as the stack
    // unwinds.
    auto build = [&](const char* name) {
        quarn::assets::AssetRefPtr source = manager().openAsset(name);
        SceneAssetBuilder builder;
        // The builder writes into whatever stream the target hands out.
        quarn::test::writeFile(m_dir / "out.scene", "");
        quarn::assets::AssetRefPtr out = manager().openFile((m_dir / "out.scene").string());
        out->open(std::ios::out | std::ios::binary | std::ios::trunc);
        builder.build(*source, *out);
        out->close();
    };

    // The first round uses the registry as it stands, the second with foreign serializers in
    // place, so both adding and replacing entries must be undone.
    for (bool foreign : {false, true}) {
        if (foreign) {
            Serializer::registerSerializer(meshType, new ForeignSerializer);
            Serializer::registerSerializer(vertexType, new ForeignSerializer);
        }
        // The pointers are compared later, so the very same objects must be back, not merely new
        // ones of the same type.
        Serializer* meshBefore = Serializer::getSerializer(meshType);
        Serializer* vertexBefore = Serializer::getSerializer(vertexType);
        EXPECT_TRUE(loadScene(good));
        // Whether the broken load returns null or throws does not matter here; what counts is the
        // registry afterwards.
        try {
            loadScene(broken);
        } catch (const std::exception&) {
        }
        build("level.ma");
        // The bad header makes the import fail, which checks that the registry is also restored
        // when a build ends in an exception.
        EXPECT_ANY_THROW(build("bad.ma"));
        EXPECT_EQ(Serializer::getSerializer(meshType), meshBefore) << foreign;
        EXPECT_EQ(Serializer::getSerializer(vertexType), vertexBefore) << foreign;
    }
    // Unregistering hands back the serializers from the second round, and they are deleted here so
    // that later tests do not meet them.
    delete Serializer::unregisterSerializer(meshType);
    delete Serializer::unregisterSerializer(vertexType);

}

TEST_F(SceneFilesTest, BuiltSceneFilesLoadBackWithTheImportedNodes)
{
    write("level.ma", "STUBMA\nrock\n+tree\n");
    manager().registerProvider(new quarn::assets::providers::FileSystemProvider(m_dir.string()));
    // SetUp deleted all builders, so the one under test has to be added here. With it, a request
    // for "level.ma" is served from the built "level.scene".
    manager().addAssetBuilder(new SceneAssetBuilder);
    for (int pass = 0; pass < 2; ++pass) {
        // The first load builds "level.scene"; the second finds it up to date.
        quarn::assets::ResourceRefPtr resource = quarn::assets::ResourceLoader::loadResourceFromFile("level.ma");
        ASSERT_TRUE(resource) << pass;
        auto* scene = dynamic_cast<Scene*>(resource->data());
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getChildren().size(), 2u) << pass;
        EXPECT_EQ(scene->getChildren()[0]->getName(), "rock");
        EXPECT_EQ(scene->getChildren()[1]->getName(), "tree");
        quarn::objects::Visual* visual = scene->getChildren()[1]->getVisual();
        ASSERT_NE(visual, nullptr);
        ASSERT_NE(visual->getVertexBuffer(), nullptr);
        // Unlike a saved reference, the built file carries the geometry itself, so the mesh of
        // "+tree" must survive the trip on both passes.
        EXPECT_EQ(visual->getVertexBuffer()->getVertexCount(), 24u);
    }
    // Without this check, importing the source on both passes would look just the same.
    EXPECT_TRUE(std::filesystem::exists(m_dir / "level.scene"));
    // Loading the source directly still imports it and records its name, even with a built file
    // beside it.
    SceneRefPtr imported(Scene::loadFromFile("level.ma"));
    EXPECT_EQ(imported->getImportFilename(), "level.ma");
    ASSERT_EQ(imported->getChildren().size(), 2u);
}

TEST_F(SceneFilesTest, ResourcesShareScenesAndDumpsCountGeometry)
{
    SceneResourceRefPtr resource(new SceneResource);
    EXPECT_EQ(resource->size(), 0u);
    SceneRefPtr scene(new Scene);
    scene->setName("root");
    scene->setImportFilename("x.ma");
    quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(1.0f);
    box->updateMeshIfDirty();
    Node* a = Node::createChild("a", scene.get(), box.get());
    Node* b = Node::createChild("b", a, nullptr);
    Node::createChild("c", b, nullptr);
    Node::createChild("d", scene.get(), nullptr);
    Node::createChild("e", scene.get(), nullptr);
    resource->setScene(scene.get());
    // Counts the direct children a, d and e; b and c lie deeper and are left out, though the scene
    // holds five nodes in all.
    EXPECT_EQ(resource->size(), 3u);
    quarn::core::RefPtr<SceneResource> copy(resource->clone());
    // Cloning the resource shares the scene, so the pointers are equal, while cloning the scene
    // below makes one with its own import name and children.
    EXPECT_EQ(copy->getScene(), scene.get());
    SceneRefPtr cloned(scene->clone());
    EXPECT_EQ(cloned->getImportFilename(), "x.ma");
    EXPECT_EQ(cloned->getChildren().size(), 3u);

    std::ostringstream out;
    scene->dump(out);
    const std::string text = out.str();
    // Each level adds two spaces, and a node's whole subtree comes before its next sibling, so c
    // at depth three precedes d at depth one. The leading line break pins "root" to the start of
    // its line.
    EXPECT_NE(text.find("\nroot\n  a\n    b\n      c\n  d\n"), std::string::npos) << text;
    // The face count is left open by starting the match after it. The 24 vertices all come from
    // the box under a.
    EXPECT_NE(text.find(" faces, 24 vertices\n"), std::string::npos) << text.substr(text.find("Overall"));
    std::ostringstream empty;
    SceneRefPtr(new Scene)->dump(empty);
    // An empty scene must still print the totals line, with zeros.
    EXPECT_NE(empty.str().find("Overall: 0 faces, 0 vertices\n"), std::string::npos);
}

} // namespace
} // namespace quarn::scene
