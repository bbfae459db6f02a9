// A level built the way the game builds it: the scene builder and the
// level-of-detail builder the start-up registers, run by the level's own
// content loading, and the same level read back from the cache it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/level/developinputcontroller.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/renderer/lodnode.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/graphics/material.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/inputstate.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/objects/visual.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/quarn/modules/maya/mayascenes.h"

namespace quarn::pebblewick::maya::test {
namespace {

using quarn::objects::Node;
using quarn::pebblewick::renderer::LODNode;
using quarn::pebblewick::test::TestLevel;

std::string box(const std::string& name, const std::string& at)
{
    return "createNode transform -n \"" + name + "\";\nsetAttr \".t\" -type \"double3\" " + at + ";\n" +
           quarn::maya::test::cubeShape(name + "Shape", name, 0);
}

// An LODNode as its name and its first level's children in brackets, a
// piece as its name.
std::string describe(const Node& node)
{
    const auto* lod = dynamic_cast<const LODNode*>(&node);
    if (!lod)
        return node.getName();
    std::string text = node.getName() + "(";
    const Node* first = const_cast<LODNode*>(lod)->firstLevelNode();
    for (std::size_t i = 0; first && i < first->getChildren().size(); ++i)
        text += (i ? " " : "") + describe(*first->getChildren()[i]);
    return text + ")";
}

// The first level's children described, and the first LODNode among them.
std::vector<std::string> describeChildren(LODNode& lod, LODNode*& group)
{
    std::vector<std::string> texts;
    group = nullptr;
    for (const quarn::objects::NodeRefPtr& child : lod.firstLevelNode()->getChildren()) {
        texts.push_back(describe(*child));
        if (!group)
            group = dynamic_cast<LODNode*>(child.get());
    }
    return texts;
}

std::size_t bakedVertices(LODNode& lod)
{
    if (lod.getDetailLevels().size() != 2 || lod.getDetailLevels()[1]->getNode()->getChildren().size() != 1)
        return 0;
    return lod.getDetailLevels()[1]->getNode()->getChildren()[0]->getVisual()->getVertexBuffer()->getVertexCount();
}

// A far-mesh material that loads no shader programs.
class QuietLodMaterial : public materials::LODMaterial
{
public:
    quarn::graphics::Shader* createShader(quarn::graphics::Display& display) override
    {
        return Material::createShader(display);
    }
    void buildShader(quarn::graphics::Shader&) override {}
};

class GameLevelBuildTest : public quarn::pebblewick::test::LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        std::filesystem::create_directories(work / "assets/bin/level");
        // Three boxes close together and one far off.
        quarn::test::writeFile(work / "tutorial.ma", std::string(quarn::maya::test::HEADER) + box("a", "0 0 0") +
                                                         box("b", "1 0 0") + box("c", "0.5 0 0") +
                                                         box("alone", "50 0 0"));
        // What the start-up registers, counted on its way.
        MayaLevelInterpreter::registerSceneBuilder();
        Level::setSceneBuilder([this, game = Level::getSceneBuilder()](Level& level, const std::string& scene,
                                                                       const std::string& cacheBase) {
            ++builds;
            game(level, scene, cacheBase);
        });
        settings().setBoolValue("renderer.lod.enabled", true);
        settings().setValue("camera.clip", "20");
        // The level caches are found where the game's assets component
        // looks for them.
        assets().unregisterAllProviders();
        assets().registerProvider(new quarn::assets::providers::FileSystemProvider("assets/bin"));
    }
    void TearDown() override
    {
        assets().unregisterAllProviders();
        LevelFixture::TearDown();
    }
    static quarn::assets::AssetManager& assets() { return quarn::assets::AssetManager::instanceMutable(); }

    // A level of the stage list started and loaded to the end of
    // finishLoading; its load step runs from the stage manager, as in the
    // game, so that the entities hang their nodes below its scene.
    TestLevel* loadedFromManager()
    {
        TestLevel* level = addLevel("tutorial");
        level->init();
        level->setState(Stage::STAGE_LOADING);
        manager->updateStages(0.0, 0.0);
        return level;
    }

    // The level's node, which must be the root of the detail tree, with
    // every static hanging inside it.
    LODNode& checkedDetailRoot(Level& level)
    {
        auto* root = dynamic_cast<LODNode*>(level.getLevelNode());
        EXPECT_NE(root, nullptr);
        if (!root)
            throw std::runtime_error("no detail root");
        for (const char* name : {"a", "b", "c", "alone"}) {
            SCOPED_TRACE(name);
            Entity* entity = level.getWorld()->getEntityByName(name);
            EXPECT_NE(dynamic_cast<Statical*>(entity), nullptr);
            if (entity) {
                EXPECT_TRUE(root->isAncestorOf(entity->getNode()));
            }
        }
        return *root;
    }

    int builds = 0;
};

TEST_F(GameLevelBuildTest, TheBuiltLevelHasBakedFarLevelsAndKeepsThemThroughTheCache)
{
    TestLevel* built = loadedFromManager();
    ASSERT_EQ(builds, 1);
    ASSERT_TRUE(std::filesystem::exists(work / "assets/bin/level/tutorial.level"));

    LODNode& root = checkedDetailRoot(*built);
    ASSERT_EQ(root.getDetailLevels().size(), 2u);
    EXPECT_FLOAT_EQ(root.getDetailLevels()[0]->getDistance(), 20.0f);
    EXPECT_FLOAT_EQ(root.getDetailLevels()[1]->getDistance(), 400.0f);
    // The three close boxes form a group; the far one stays alone.
    LODNode* group = nullptr;
    const std::vector<std::string> pieces = describeChildren(root, group);
    EXPECT_EQ(pieces, std::vector<std::string>({"alone", "c(c a b)"}));
    ASSERT_NE(group, nullptr);
    const std::size_t piece = built->getWorld()->getEntityByName("a")->getNode()->getVisual()->getVertexBuffer()
                                  ->getVertexCount();
    ASSERT_GT(piece, 0u);
    EXPECT_EQ(bakedVertices(root), 4 * piece);
    EXPECT_EQ(bakedVertices(*group), 3 * piece);
    auto* material = dynamic_cast<materials::LODMaterial*>(root.getLodMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getAtlasFilename(), "assets/bin/level/tutorial_baked.dds");
    built->deinit();

    TestLevel* read = loadedFromManager();
    EXPECT_EQ(builds, 1) << "the fresh cache is read, not rebuilt";
    LODNode& readRoot = checkedDetailRoot(*read);
    ASSERT_EQ(readRoot.getDetailLevels().size(), 2u);
    EXPECT_FLOAT_EQ(readRoot.getDetailLevels()[1]->getDistance(), 400.0f);
    LODNode* readGroup = nullptr;
    EXPECT_EQ(describeChildren(readRoot, readGroup), pieces);
    ASSERT_NE(readGroup, nullptr);
    EXPECT_EQ(bakedVertices(readRoot), 4 * piece);
    EXPECT_EQ(bakedVertices(*readGroup), 3 * piece);
    auto* readMaterial = dynamic_cast<materials::LODMaterial*>(readRoot.getLodMaterial());
    ASSERT_NE(readMaterial, nullptr);
    EXPECT_EQ(readMaterial->getAtlasFilename(), "assets/bin/level/tutorial_baked.dds");
    EXPECT_EQ(readGroup->getLodMaterial(), readMaterial);
}

// Developer key "number6" names the atlas of the built level's far meshes
// again, so that their material is built anew on its next use.
TEST_F(GameLevelBuildTest, Number6MarksTheBakedMaterialOfTheBuiltLevelForRebuilding)
{
    TestLevel* level = loadedFromManager();
    auto* root = dynamic_cast<LODNode*>(level->getLevelNode());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(dynamic_cast<materials::LODMaterial*>(root->getLodMaterial()), nullptr);
    // The same material without its programs, which this test run lacks,
    // so that building it leaves it clean.
    quarn::core::RefPtr<QuietLodMaterial> material = new QuietLodMaterial;
    material->setAtlasFilename(dynamic_cast<materials::LODMaterial*>(root->getLodMaterial())->getAtlasFilename());
    root->setLodMaterial(material.get());
    material->shader();
    ASSERT_FALSE(material->isDirty());

    DevelopInputController* keys = nullptr;
    for (const BaseInputControllerRefPtr& controller : level->getInputControllers())
        if (!keys)
            keys = dynamic_cast<DevelopInputController*>(controller.get());
    ASSERT_NE(keys, nullptr);
    quarn::logic::message::MessageTypeRefPtr keyDown = new quarn::logic::message::MessageType(1, "keydown");
    quarn::input::KeyState state;
    state.keyCode = DevelopInputController::KEY_NUMBER6;
    quarn::input::KeyboardMessage message(keyDown.get(), state);
    keys->handleMessage(&message);
    EXPECT_TRUE(material->isDirty());
    EXPECT_EQ(material->getAtlasFilename(), "assets/bin/level/tutorial_baked.dds");
}

} // namespace
} // namespace quarn::pebblewick::maya::test
