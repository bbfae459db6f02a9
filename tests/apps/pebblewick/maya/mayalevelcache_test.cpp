// A level built from its scene through the level's content loader, written
// to the cache and read back from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/levelcontentloader.h"
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "tests/apps/pebblewick/level/levelcachetestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/quarn/modules/maya/mayascenes.h"

namespace quarn::pebblewick::maya::test {
namespace {

using quarn::maya::test::cubeShape;

// Builds one scene node as Maya ASCII. A setAttr without a node name goes to the node created
// last, so the attributes have to stand between the transform and its shape.
std::string node(const std::string& name, const std::string& at, const std::string& attributes)
{
    return "createNode transform -n \"" + name + "\";\nsetAttr \".t\" -type \"double3\" " + at + ";\n" +
           attributes + cubeShape(name + "Shape", name, 0);
}

std::string text(const std::string& name, const std::string& value)
{
    // The value is pasted between quotes without escaping, so it must hold no quote or backslash
    // of its own.
    return "addAttr -sn \"" + name + "\" -at \"string\";\nsetAttr \"." + name + "\" -type \"string\" \"" + value +
           "\";\n";
}

class MayaLevelCacheTest : public quarn::pebblewick::test::LevelCacheTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and the layer goes on top, so the detail setting lives in a
        // layer of its own; TearDown undoes the two steps in reverse.
        LevelCacheTest::SetUp();
        settings().pushLayer("mayacache");
        settings().setBoolValue("renderer.lod.enabled", true);
    }
    void TearDown() override
    {
        settings().popLayer("mayacache");
        LevelCacheTest::TearDown();
    }
    static settings::SettingsRegistry& settings() { return kernel::Settings::registryMutable(); }

    // The callbacks capture both arguments by reference, so the world and the node pointer must
    // outlive the returned target.
    LevelContentLoader::Target target(WorldModel& into, quarn::objects::NodeRefPtr& levelNode)
    {
        LevelContentLoader::Target made;
        made.world = &into;
        made.levelNode = [&levelNode] { return levelNode.get(); };
        made.setLevelNode = [&levelNode](quarn::objects::Node* node) { levelNode = node; };
        // Stands in for the game's own build step. Counting its runs is how the test tells a
        // rebuild from a cache read.
        made.build = [this, &into, &levelNode](const std::string& sceneName, const std::string& cacheBase) {
            ++builds;
            MayaLevelInterpreter::Target where;
            where.world = &into;
            where.sceneRoot = &stage.root();
            where.levelName = "built";
            where.setLevelNode = [&levelNode](quarn::objects::Node* node) { levelNode = node; };
            MayaLevelInterpreter interpreter(where);
            interpreter.loadMayaLevel(sceneName);
            // Has to follow the load, since it groups the statics that the load made and hands the
            // group out as the level node.
            interpreter.postProcess(cacheBase);
        };
        return made;
    }

    // Added entities hang their nodes below the current stage's scene.
    quarn::pebblewick::test::TestStage stage;
    // Declared after the stage whose address it takes, so it is destroyed before the stage.
    quarn::pebblewick::test::TestStageControl control{&stage};
    int builds = 0;
};

TEST_F(MayaLevelCacheTest, ALevelBuiltFromItsSceneComesBackFromTheCacheWithItsDetailGroup)
{
    // One node for each case: a static with a box collider, a static kept out of the detail group
    // by nolod, a crystal with a text, and a save point.
    const std::string scene = std::string(quarn::maya::test::HEADER) + node("floor", "0 -1 0", text("collider", "box")) +
                              node("wall", "4 0 0", "addAttr -sn \"nolod\" -at \"bool\";\nsetAttr \".nolod\" yes;\n") +
                              node("gem", "0 2 0", text("type", "crystal") + text("cantcuttext", "Too hard")) +
                              node("rest", "8 0 0", text("type", "savepoint"));
    quarn::test::writeFile(work / "assets/levels/test/built.ma", scene);
    searchAssetFolders();

    quarn::objects::NodeRefPtr builtNode;
    // Nothing has been cached yet, so this load must build once, fill builtNode and leave the
    // cache file behind.
    LevelContentLoader::load(target(world(), builtNode), "built");
    ASSERT_EQ(builds, 1);
    ASSERT_NE(builtNode, nullptr);
    ASSERT_NE(world().getEntityByName("floor"), nullptr);
    EXPECT_TRUE(builtNode->isAncestorOf(world().getEntityByName("floor")->getNode()));
    // The wall is a static like the floor, but its nolod attribute keeps it from moving under the
    // level node.
    EXPECT_FALSE(builtNode->isAncestorOf(world().getEntityByName("wall")->getNode()));
    ASSERT_TRUE(std::filesystem::exists(work / "assets/bin/level/built.level"));
    const std::vector<std::string> names = entityNames(world());
    EXPECT_EQ(names, std::vector<std::string>({"floor", "wall", "gem", "rest"}));

    // A second world and a fresh pointer, so nothing left over from the first load can satisfy the
    // checks below.
    quarn::objects::NodeRefPtr readNode;
    LevelContentLoader::load(target(otherWorld(), readNode), "built");
    EXPECT_EQ(builds, 1) << "the fresh cache is read, not rebuilt";
    EXPECT_EQ(entityNames(otherWorld()), names);
    ASSERT_NE(readNode, nullptr);
    // The statics that joined the detail group hang below the level node
    // again; the crystal keeps its texts and the surface its friction.
    for (const auto& entity : otherWorld().getEntities()) {
        // Compares by name inside the loop; the equal name lists checked above guarantee that both
        // branches are reached.
        if (entity->getName() == "floor") {
            ASSERT_NE(entity->getNode(), nullptr);
            EXPECT_TRUE(readNode->isAncestorOf(entity->getNode()));
            EXPECT_EQ(entity->getCollider(), Entity::CO_BOX);
            ASSERT_NE(entity->getPhysicsSurface(), nullptr);
            EXPECT_FLOAT_EQ(entity->getPhysicsSurface()->getFriction(), 1.0f);
        }
        if (entity->getName() == "gem") {
            EXPECT_EQ(entity->getCantCutText(), "Too hard");
        }
    }
    EXPECT_EQ(otherWorld().getEntitiesOfType(SavePoint::IDENTIFIER).size(), 1u);
}

} // namespace
} // namespace quarn::pebblewick::maya::test
