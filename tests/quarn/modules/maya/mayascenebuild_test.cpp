/*
 * Checks that a Maya scene which has been built into a scene file loads back as the same tree that
 * a direct import gives. Each test starts with the LEVEL text in a scratch directory and an asset
 * manager stripped of providers and builders. A load with no builder registered yields the
 * reference tree; once a SceneAssetBuilder is added, the same call goes through the built file,
 * and expectSameTree walks both trees side by side. The manager is shared by the whole program, so
 * its state has to be reset around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/maya/lambertmaterial.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/sceneassetbuilder.h"
#include "tests/quarn/modules/maya/mayascenes.h"
#include "tests/support/bufferreading.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::maya::test {
namespace {

using quarn::objects::Node;
using SceneRefPtr = quarn::core::RefPtr<quarn::scene::Scene>;

// A hard cube with a textured lambert, moved and turned, and an open plane
// of two soft quads under a group, keeping the default material.
const std::string LEVEL = std::string(HEADER) +
    "createNode transform -n \"cube\";\n"
    "setAttr \".t\" -type \"double3\" 1 2 3;\n"
    "setAttr \".r\" -type \"double3\" 0 90 0;\n" +
    cubeShape("cubeShape", "cube", 0) +
    "createNode transform -n \"group\";\n"
    "setAttr \".s\" -type \"double3\" 2 1 2;\n"
    "createNode transform -n \"plane\" -p \"group\";\n"
    "createNode mesh -n \"planeShape\" -p \"plane\";\n"
    "setAttr -s 6 \".vt[0:5]\" 0 0 0 1 0 0 2 0 0.5 0 1 0 1 1 0 2 1 0.5;\n"
    "setAttr -s 7 \".ed[0:6]\" 0 1 1 1 2 1 3 4 1 4 5 1 0 3 1 1 4 1 2 5 1;\n"
    "setAttr -s 2 \".fc[0:1]\" -type \"polyFaces\" f 4 0 5 -3 -5 f 4 1 6 -4 -6;\n"
    "createNode lambert -n \"stone\";\n"
    "createNode file -n \"stoneFile\";\n"
    "setAttr \".ftn\" -type \"string\" \"textures/stone.png\";\n"
    "createNode shadingEngine -n \"stoneSG\";\n"
    "connectAttr \"stoneFile.oc\" \"stone.c\";\n"
    "connectAttr \"stone.oc\" \"stoneSG.ss\";\n"
    "connectAttr \"cubeShape.iog\" \"stoneSG.dsm\" -na;\n";

// The concrete types are compared first, which is what makes the static_cast of the built material
// valid once the imported one proves to be a lambert. Materials of other types are compared by
// type alone. A fatal failure leaves only this function, so the caller goes on with the rest of
// the tree.
void expectSameMaterial(quarn::graphics::Material* built, quarn::graphics::Material* imported, const std::string& at)
{
    // Two null materials count as equal. If only one is null the function ends here, before either
    // is dereferenced.
    ASSERT_EQ(built == nullptr, imported == nullptr) << at;
    if (!built)
        return;
    ASSERT_EQ(typeid(*built), typeid(*imported)) << at;
    if (auto* lambert = dynamic_cast<LambertMaterial*>(imported)) {
        EXPECT_EQ(static_cast<LambertMaterial*>(built)->getColorTextureFilename(),
                  lambert->getColorTextureFilename())
            << at;
    }
}

// Same names, transforms, geometry and materials, all the way down.
void expectSameTree(Node& built, Node& imported, const std::string& at = "")
{
    // The path grows by one name per level, so a failure deep in the recursion tells which node it
    // belongs to.
    const std::string here = at + "/" + imported.getName();
    EXPECT_EQ(built.getName(), imported.getName()) << here;
    EXPECT_EQ(built.isHidden(), imported.isHidden()) << here;
    const quarn::math::Vector bt = built.getTranslation(), it = imported.getTranslation();
    const quarn::math::Vector bs = built.getScale(), is = imported.getScale();
    const quarn::math::Quaternion br = built.getRotation(), ir = imported.getRotation();
    // The ten floats are compared exactly, not within a tolerance: a value has to come through the
    // file unchanged.
    EXPECT_EQ(std::vector<float>({bt.x, bt.y, bt.z, bs.x, bs.y, bs.z, br.x, br.y, br.z, br.w}),
              std::vector<float>({it.x, it.y, it.z, is.x, is.y, is.z, ir.x, ir.y, ir.z, ir.w}))
        << here;
    quarn::objects::Visual* bv = built.getVisual();
    quarn::objects::Visual* iv = imported.getVisual();
    // The fatal check ends the comparison of this node and its children. Without it a visual
    // present only in the imported tree would lead to a null bv being dereferenced.
    ASSERT_EQ(bv == nullptr, iv == nullptr) << here;
    if (iv) {
        ASSERT_NE(bv->getVertexBuffer(), nullptr) << here;
        EXPECT_EQ(bv->getVertexBuffer()->getFormat().getStride(), iv->getVertexBuffer()->getFormat().getStride());
        EXPECT_EQ(quarn::test::floatsOf(*bv->getVertexBuffer()), quarn::test::floatsOf(*iv->getVertexBuffer()))
            << here << ": positions and normals";
        expectSameMaterial(bv->getMaterial(), iv->getMaterial(), here);
        // Equal counts are required before the loop, since one index runs over both lists. The
        // check on the children below serves the same purpose.
        ASSERT_EQ(bv->getSubMeshes().size(), iv->getSubMeshes().size()) << here;
        for (std::size_t s = 0; s < iv->getSubMeshes().size(); ++s) {
            EXPECT_EQ(quarn::test::indicesOf(*bv->getSubMeshes()[s]->getIndexBuffer()),
                      quarn::test::indicesOf(*iv->getSubMeshes()[s]->getIndexBuffer()))
                << here;
            expectSameMaterial(bv->getSubMeshes()[s]->getMaterial(), iv->getSubMeshes()[s]->getMaterial(), here);
        }
    }
    ASSERT_EQ(built.getChildren().size(), imported.getChildren().size()) << here;
    for (std::size_t c = 0; c < imported.getChildren().size(); ++c)
        expectSameTree(*built.getChildren()[c], *imported.getChildren()[c], here);
}

// Puts level.ma into a fresh directory and makes that directory the asset root. TearDown drops the
// builders and providers a test has registered and sets the root back to ".", so that later tests
// in the same program do not see them.
class MayaSceneBuildTest : public MayaSceneTest
{
protected:
    void SetUp() override
    {
        MayaSceneTest::SetUp();
        m_dir = quarn::test::freshScratchDirectory("mayascenebuild");
        quarn::test::writeFile(m_dir / "level.ma", LEVEL);
        manager().unregisterAllProviders();
        manager().setRootDirectory(m_dir.string());
        manager().deleteAssetBuilders();
    }
    void TearDown() override
    {
        manager().deleteAssetBuilders();
        manager().unregisterAllProviders();
        manager().setRootDirectory(".");
        MayaSceneTest::TearDown();
    }
    static quarn::assets::AssetManager& manager() { return quarn::assets::AssetManager::instanceMutable(); }

    std::filesystem::path m_dir;
};

TEST_F(MayaSceneBuildTest, BuiltScenesLoadBackIntoTheImportedTree)
{
    // The folder is served by a provider of files, a plain directory, or
    // only the root directory of the assets.
    const std::pair<const char*, std::function<void(const std::string&)>> servings[] = {
        {"file system provider",
         [](const std::string& dir) {
             manager().registerProvider(new quarn::assets::providers::FileSystemProvider(dir));
         }},
        {"directory provider", [](const std::string& dir) { manager().registerDirectory(dir); }},
        {"root directory", [](const std::string&) {}},
    };
    for (const auto& [name, serve] : servings) {
        SCOPED_TRACE(name);
        // Clears what the previous round left behind. With the old builder gone, the next load is
        // a direct import; with the old level.scene gone, the first pass has to build the file
        // again through the current way of serving the folder.
        manager().unregisterAllProviders();
        manager().deleteAssetBuilders();
        std::filesystem::remove(m_dir / "level.scene");
        serve(m_dir.string());
        // This becomes the reference for both passes. The checks after it make sure it has real
        // content, as two equally empty trees would also compare equal. The two children are the
        // transforms cube and group; plane sits below group, and the cube's mesh shows up as the
        // visual of its transform.
        SceneRefPtr imported(quarn::scene::Scene::loadFromFile("level.ma"));
        ASSERT_EQ(imported->getChildren().size(), 2u);
        ASSERT_NE(imported->findChild("cube"), nullptr);
        ASSERT_NE(dynamic_cast<LambertMaterial*>(imported->findChild("cube")->getVisual()->getMaterial()), nullptr);

        // Added only after the reference has been loaded, because from here on the same file name
        // is answered with a built scene.
        manager().addAssetBuilder(new quarn::scene::SceneAssetBuilder);
        // The first load builds the scene file, the second reads it as built.
        for (int pass = 0; pass < 2; ++pass) {
            SceneRefPtr built(quarn::scene::Scene::loadFromFile("level.ma"));
            EXPECT_TRUE(std::filesystem::exists(m_dir / "level.scene"));
            // The scene keeps the name of the Maya file it came from, even in the second pass
            // where it is read from level.scene.
            EXPECT_EQ(built->getImportFilename(), "level.ma");
            expectSameTree(*built, *imported);
        }
    }
}

TEST_F(MayaSceneBuildTest, AFolderNoProviderServesRefusesBuiltFiles)
{
    const std::filesystem::path elsewhere = quarn::test::freshScratchDirectory("mayascenebuild-elsewhere");
    auto* builder = new quarn::scene::SceneAssetBuilder;
    // The target lies outside the asset root, and SetUp has removed all providers, so nothing
    // serves it. The root directory case of the test above differs in that the file is built
    // inside the root.
    builder->setTargetDirectory(elsewhere.string());
    manager().addAssetBuilder(builder);
    // If the load went through, failureOf would return "no failure" and both searches of the
    // message would fail.
    const std::string failure = failureOf([] { SceneRefPtr(quarn::scene::Scene::loadFromFile("level.ma")); });
    EXPECT_NE(failure.find("Couldn't create asset '" + (elsewhere / "level.scene").string() + "'"),
              std::string::npos)
        << failure;
    EXPECT_NE(failure.find("cannot take built files"), std::string::npos) << failure;
    // The refusal must also leave nothing on disk, not just report an error.
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "level.scene"));
}

} // namespace
} // namespace quarn::maya::test
