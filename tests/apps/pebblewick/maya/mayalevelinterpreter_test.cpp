/*
 * Runs small hand-written Maya ASCII scenes through a MayaLevelInterpreter and checks the
 * entities, scene nodes, log lines and exceptions that come out. The free functions assemble node
 * and attribute statements into a scene body, and the fixture's load() puts the header in front
 * and parses the result under a fixed file name. Results are read back from the world by entity
 * type, from the children of the stage root, or from levelNode, which the target's callback fills.
 * The detail tests set renderer.lod.enabled first, then load, and then call postProcess.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "apps/pebblewick/renderer/lodnode.h"
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/statical.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "tests/apps/pebblewick/maya/mayatestsupport.h"
#include "tests/quarn/modules/maya/mayascenes.h"

namespace quarn::pebblewick::maya::test {
namespace {

using quarn::maya::test::cubeShape;

// A transform with a unit cube at a place, and extra statements for its
// attributes.
std::string cubeNode(const std::string& name, const std::string& at, const std::string& extra = "")
{
    // The extra statements go in before the shape is written; after it, their unnamed setAttr
    // would no longer apply to the transform.
    return "createNode transform -n \"" + name + "\";\n" + "setAttr \".t\" -type \"double3\" " + at + ";\n" +
           extra + cubeShape(name + "Shape", name, 0);
}

std::string textAttribute(const std::string& name, const std::string& value)
{
    // The value is not escaped, so a quote inside it would end the string early and break the
    // scene.
    return "addAttr -sn \"" + name + "\" -at \"string\";\nsetAttr \"." + name + "\" -type \"string\" \"" + value +
           "\";\n";
}

std::string longAttribute(const std::string& name, int value)
{
    return "addAttr -sn \"" + name + "\" -at \"long\";\nsetAttr \"." + name + "\" " + std::to_string(value) + ";\n";
}

class MayaLevelInterpreterTest : public MayaWorldFixture
{
protected:
    // The callback captures the fixture, so an interpreter made from this target must not be used
    // after the test object is gone.
    MayaLevelInterpreter::Target target()
    {
        MayaLevelInterpreter::Target t;
        t.world = world;
        t.sceneRoot = &stage.root();
        t.levelName = "testlevel";
        t.setLevelNode = [this](quarn::objects::Node* node) { levelNode = node; };
        return t;
    }
    // Errors surface as an exception from this call; the name passed here is the one the exception
    // later reports as its file.
    void load(MayaLevelInterpreter& interpreter, const std::string& body)
    {
        std::istringstream in(std::string(quarn::maya::test::HEADER) + body);
        interpreter.loadMayaStream(in, "testlevel.ma");
    }
    // T must offer a static IDENTIFIER, and the cast relies on the world returning only entities
    // of that type. The pointers are borrowed and hold only as long as the world keeps the
    // entities.
    template <class T> std::vector<T*> entities()
    {
        std::vector<T*> out;
        for (const auto& entity : world->getEntitiesOfType(T::IDENTIFIER))
            out.push_back(static_cast<T*>(&*entity));
        return out;
    }

    // Stays null until the interpreter hands over a level node, which the tests use to tell
    // whether that happened.
    quarn::objects::NodeRefPtr levelNode;
};

TEST_F(MayaLevelInterpreterTest, TheTypeTableHasEveryBuilderOnce)
{
    MayaLevelInterpreter interpreter(target());
    const auto& types = interpreter.getTypeTable();
    // The count and the 27 names below work together: each name is present and there is no room
    // for another entry. A new builder therefore needs both the number and the list changed.
    EXPECT_EQ(types.size(), 27u);
    for (const char* name : {"boringstone", "buggy", "buoy", "camera", "cloud", "crystal", "cutbox", "default",
                             "dottie", "dottiehole", "dottiespawn", "ghorm", "ghormportal", "item", "lava",
                             "particles", "pellix", "rope", "savemonkey", "savepoint", "shadowghostobject",
                             "statical", "stonebox", "tape", "trigger", "vegetation", "waypoint"})
        EXPECT_EQ(types.count(name), 1u) << name;
    // The two keys must lead to different entries, even though a node without a type also ends up
    // as a Statical.
    EXPECT_NE(types.at("default"), types.at("statical"));
}

TEST_F(MayaLevelInterpreterTest, NodesGoToTheirBuildersAndEveryErrorIsCollectedOnce)
{
    MayaLevelInterpreter interpreter(target());
    const std::string scene =
        cubeNode("ground", "0 -5 0") +                                       // no type: a static
        cubeNode("blank", "0 -9 0", textAttribute("TYPE", "")) +             // empty type: a static
        cubeNode("numbered", "0 0 0", longAttribute("type", 5)) +            // no type of the table
        cubeNode("flagged", "9 0 0", "addAttr -sn \"dynamic\" -at \"bool\";\nsetAttr \".dynamic\" no;\n") +
        cubeNode("bad", "5 0 0", textAttribute("collider", "Cube")) +
        "createNode transform -n \"twin\";\n" + textAttribute("type", "nosuch") +
        "createNode transform -n \"twin\";\n" + textAttribute("type", "nosuch") +
        "createNode transform -n \"ghost\";\nsetAttr \".v\" no;\n" + textAttribute("type", "nosuch") +
        "createNode transform -n \"shot\";\ncreateNode camera -n \"shotShape\" -p \"shot\";\n" +
        textAttribute("type", "crystal");
    // Caught by hand instead of with EXPECT_THROW, because the text and the file name of the
    // exception are checked too.
    try {
        load(interpreter, scene);
        FAIL() << "no content exception";
    } catch (const quarn::io::ContentException& error) {
        // A backward search that starts at position 0 can match only there, so this tests that the
        // message begins with the heading.
        EXPECT_EQ(error.getMessage().rfind("Error(s) in Maya file:\n", 0), 0u) << error.getMessage();
        EXPECT_EQ(error.getFileName(), "testlevel.ma");
        const std::string text = error.getMessage();
        // The type attribute is the number 5 and not a string, yet it is looked up and reported as
        // the text '5'.
        EXPECT_NE(text.find("Maya node 'numbered' has unknown type '5'! in node 'numbered'\n"), std::string::npos)
            << text;
        EXPECT_NE(text.find("Invalid collider type 'Cube' in node 'bad'\n"), std::string::npos) << text;
        const std::string twin = "Maya node 'twin' has unknown type 'nosuch'! in node 'twin'\n";
        ASSERT_NE(text.find(twin), std::string::npos) << text;
        // Two nodes share the name and the wrong type, so their messages are identical. The second
        // search starts one character after the first hit and must find nothing, which proves that
        // equal errors are merged.
        EXPECT_EQ(text.find(twin, text.find(twin) + 1), std::string::npos) << text;
        // The hidden node has an unknown type as well; its absence from the text shows that it is
        // skipped without an error.
        EXPECT_EQ(text.find("ghost"), std::string::npos) << text;
    }
    // What was built before and after the failures stays.
    std::vector<std::string> statics;
    for (Statical* statical : entities<Statical>())
        statics.push_back(statical->getName());
    // "flagged" comes after "numbered" in the scene and is still built, so an error in one node
    // does not stop the load. "blank" writes its key as TYPE, with an empty value.
    EXPECT_EQ(statics, std::vector<std::string>({"ground", "blank", "flagged"}));
    const auto cameras = entities<CutSceneCamera>();
    // The node with the camera shape becomes a cut scene camera; the crystal type written after
    // that shape makes no Crystal.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_NE(cameras[0]->getCamera(), nullptr);
    EXPECT_TRUE(entities<Crystal>().empty());
    // The scene's single dynamic attribute is set to no, and the count is still 1.
    EXPECT_EQ(interpreter.getDynamicObjectCount(), 1);
}

// The built nodes join the stage's scene in scene order; hidden nodes,
// cameras and the nodes that failed do not.
TEST_F(MayaLevelInterpreterTest, BuiltNodesJoinTheStageInSceneOrder)
{
    MayaLevelInterpreter interpreter(target());
    const std::string scene =
        cubeNode("first", "0 0 0") + "createNode transform -n \"ghost\";\nsetAttr \".v\" no;\n" +
        cubeNode("odd", "1 0 0", textAttribute("type", "nosuch")) + cubeNode("second", "2 0 0") +
        "createNode transform -n \"shot\";\ncreateNode camera -n \"shotShape\" -p \"shot\";\n" +
        cubeNode("third", "3 0 0", textAttribute("name", "renamed")) +
        cubeNode("bad", "4 0 0", textAttribute("collider", "Cube"));
    // The exception comes only after the whole scene has been worked through: "third" stands
    // behind the failing "odd" and is still in the stage below.
    EXPECT_THROW(load(interpreter, scene), quarn::io::ContentException);
    std::vector<std::string> names;
    for (const quarn::objects::NodeRefPtr& child : stage.root().getChildren())
        names.push_back(child->getName());
    // The node called "third" in the scene appears as "renamed", so its name attribute has
    // replaced the node's name by the time it joins the stage.
    EXPECT_EQ(names, std::vector<std::string>({"level", "first", "second", "renamed"}));
}

// Each static's collider proxy, found among the whole scene's nodes by the
// name the static has when it is built: before or after it in the scene,
// in any case, and under a name a node took from its "name" attribute.
TEST_F(MayaLevelInterpreterTest, StaticsFindTheirProxiesAnywhereInTheSceneUnderTheirCurrentNames)
{
    MayaLevelInterpreter interpreter(target());
    // The proxy of "rock" comes before it in upper case, that of "cliff" comes after it, and
    // "pebble" serves "boulder" through its new name. "lone" has none.
    load(interpreter, cubeNode("rockPROXY", "0 0 0") + cubeNode("rock", "0 0 0") +
                          cubeNode("pebble", "5 0 0", textAttribute("name", "boulderProxy")) +
                          cubeNode("boulder", "5 0 0") + cubeNode("cliff", "9 0 0") +
                          cubeNode("cliffproxy", "9 0 0") + cubeNode("lone", "20 0 0"));
    std::map<std::string, std::string> proxies;
    for (Statical* statical : entities<Statical>())
        proxies[statical->getName()] =
            statical->getColliderProxy() ? statical->getColliderProxy()->getName() : "-";
    // The whole map is compared, so missing keys count too: "rockPROXY" and "cliffproxy" are no
    // statics themselves, while the renamed "boulderProxy" is one as well as being a proxy.
    EXPECT_EQ(proxies, (std::map<std::string, std::string>{{"rock", "rockPROXY"},
                                                           {"boulderProxy", "-"},
                                                           {"boulder", "boulderProxy"},
                                                           {"cliff", "cliffproxy"},
                                                           {"lone", "-"}}));
}

TEST_F(MayaLevelInterpreterTest, CrystalsArePairedWithOverlappingCutBoxesOfTheirId)
{
    MayaLevelInterpreter interpreter(target());
    const std::string crystal = textAttribute("type", "crystal");
    const std::string cutbox = textAttribute("type", "cutbox");
    // Unit cubes at x = 0 and x = 0.5 overlap, while the one at x = 100 is far off. So "boxA" and
    // "boxB" fit "gem" by place and id, "boxC" fails by place, and "other" fails by id, 3 against
    // 1.
    const std::string scene = cubeNode("gem", "0 0 0", crystal + longAttribute("cutboxid", 1)) +
                              cubeNode("boxA", "0 0 0", cutbox + longAttribute("cutboxid", 1)) +
                              cubeNode("boxB", "0.5 0 0", cutbox + longAttribute("cutboxid", 1)) +
                              cubeNode("boxC", "100 0 0", cutbox + longAttribute("cutboxid", 1)) +
                              cubeNode("other", "0 0 0", cutbox + longAttribute("cutboxid", 3)) +
                              cubeNode("lonely", "50 0 0", crystal + longAttribute("cutboxid", 2)) +
                              cubeNode("quiet", "60 0 0", crystal + textAttribute("cantcuttext", "Solid"));
    // Must exist before the load, since the pairing messages are written while the scene is
    // loaded.
    LogCapture log;
    load(interpreter, scene);
    const auto crystals = entities<Crystal>();
    const auto boxes = entities<CutBox>();
    ASSERT_EQ(crystals.size(), 3u);
    ASSERT_EQ(boxes.size(), 4u);
    // Entities come back in scene order, so index 0 is "gem" among the crystals and "boxA" among
    // the boxes.
    EXPECT_EQ(crystals[0]->getInternalCutBoxId(), boxes[0]->getId());
    // The list names just the candidates that match in both id and place, so "boxC" and "other"
    // must not appear in it.
    EXPECT_TRUE(log.contains("ZZZZ: More than one Cutbox (boxA; boxB; ) matches 'gem")) << log.text();
    EXPECT_TRUE(log.contains("ZZZZ: Crystal 'lonely' has no Cutbox")) << log.text();
    // "quiet" carries a cantcuttext and no cutboxid, and goes unreported; "lonely" asks for id 2,
    // which no box has, and is reported.
    EXPECT_FALSE(log.contains("'quiet' has no Cutbox")) << log.text();
    EXPECT_TRUE(log.contains("ZZZZ: Cutbox 'boxC' has no Crystal")) << log.text();
    EXPECT_TRUE(log.contains("ZZZZ: Cutbox 'other' has no Crystal")) << log.text();
    // Only the winner counts as used.
    EXPECT_TRUE(log.contains("ZZZZ: Cutbox 'boxB' has no Crystal")) << log.text();
    EXPECT_FALSE(log.contains("'boxA' has no Crystal")) << log.text();
    // Closed cubes pass the mesh check.
    EXPECT_FALSE(log.contains("Edges with more or less")) << log.text();
}

TEST_F(MayaLevelInterpreterTest, RopesWhoseAnchorsNeverCameAreDroppedAtTheEndOfTheLoad)
{
    MayaLevelInterpreter interpreter(target());
    // Counted before the load, so an equal count afterwards shows that the dropped rope leaves no
    // listener behind on the world.
    const std::size_t listeners = world->getListeners().size();
    LogCapture log;
    load(interpreter, cubeNode("post", "0 0 0") +
                          cubeNode("line", "0 3 0",
                                   textAttribute("type", "rope") + textAttribute("anchor1", "post") +
                                       textAttribute("anchor2", "missing")));
    EXPECT_EQ(world->getListeners().size(), listeners);
    // The first anchor, "post", does exist; the message names the one that was not found.
    EXPECT_TRUE(log.contains("ZZZZ: Rope 'line' not built: no entity 'missing'")) << log.text();
}

TEST_F(MayaLevelInterpreterTest, NotAMayaSceneAndAMissingAssetAreRefused)
{
    MayaLevelInterpreter interpreter(target());
    // Text without the Maya header is refused as a whole, with the stream's given name in the
    // message.
    std::istringstream garbage("this is no scene");
    try {
        interpreter.loadMayaStream(garbage, "x.ma");
        FAIL();
    } catch (const quarn::core::Exception& error) {
        EXPECT_EQ(error.getMessage(), "File is not a Maya scene: x.ma");
    }
    // Loading by path has to find the file first, so a missing one fails with a different
    // exception than bad content does.
    EXPECT_THROW(interpreter.loadMayaLevel("levels/nowhere.ma"), quarn::io::FileNotFoundException);
}

TEST_F(MayaLevelInterpreterTest, WithLevelOfDetailTheStaticsMoveUnderOneGroupThatBecomesTheLevelNode)
{
    settingsRegistry().setBoolValue("renderer.lod.enabled", true);
    // Removes the installed builder for this test. Its destructor puts that one back, which also
    // drops the lambda set further down before its captured references to local variables could be
    // used again.
    LodBuilderSwap withoutBuilder(nullptr);
    MayaLevelInterpreter interpreter(target());
    load(interpreter, cubeNode("near", "0 0 0") +
                          cubeNode("far", "9 0 0", "addAttr -sn \"nolod\" -at \"bool\";\nsetAttr \".nolod\" yes;\n"));
    interpreter.postProcess("assets/bin/level/testlevel");
    ASSERT_NE(levelNode, nullptr);
    const auto statics = entities<Statical>();
    ASSERT_EQ(statics.size(), 2u);
    // Without a builder the group is the one detail level of a detail root.
    auto* detailRoot = dynamic_cast<quarn::pebblewick::renderer::LODNode*>(levelNode.get());
    ASSERT_NE(detailRoot, nullptr);
    ASSERT_EQ(detailRoot->getDetailLevels().size(), 1u);
    // The scene node's parent and the parent the entity records must both be the group; moving
    // only the node would leave the two out of step.
    EXPECT_EQ(statics[0]->getNode()->getParent(), detailRoot->firstLevelNode());
    EXPECT_EQ(statics[0]->getParentNode(), detailRoot->firstLevelNode());
    // "far" has nolod set, so it stays directly under the stage root.
    EXPECT_EQ(statics[1]->getNode()->getParent(), &stage.root());

    // With a level-of-detail builder, its root is the level node.
    quarn::objects::NodeRefPtr lodRoot = new quarn::objects::Node();
    std::string seenPath;
    // Hangs the group below its own root and returns that root; the path is kept to show that
    // postProcess passes its argument on unchanged.
    MayaLevelInterpreter::setLodBuilder([&](float, quarn::objects::Node* group, const std::string& path) {
        seenPath = path;
        lodRoot->addChild(group);
        return lodRoot.get();
    });
    settingsRegistry().setBoolValue("renderer.lod.enabled", true);
    // The first postProcess moved "near" into a group. It goes back under the stage root, where
    // the load had put it, so that the second run can group it afresh.
    statics[0]->getNode()->getParent()->removeChild(statics[0]->getNode());
    stage.root().addChild(statics[0]->getNode());
    interpreter.postProcess("assets/bin/level/testlevel");
    EXPECT_EQ(levelNode, lodRoot);
    EXPECT_EQ(seenPath, "assets/bin/level/testlevel");
    // Two steps up from the static: its parent is the new group, and the group's parent is the
    // root the builder returned.
    EXPECT_EQ(statics[0]->getParentNode()->getParent(), lodRoot.get());
}

TEST_F(MayaLevelInterpreterTest, WithoutLevelOfDetailTheLevelNodeStays)
{
    settingsRegistry().setBoolValue("renderer.lod.enabled", false);
    MayaLevelInterpreter interpreter(target());
    load(interpreter, cubeNode("near", "0 0 0"));
    interpreter.postProcess("assets/bin/level/testlevel");
    // With the setting off, postProcess hands over no level node, and the static keeps its place
    // under the stage root.
    EXPECT_EQ(levelNode, nullptr);
    EXPECT_EQ(entities<Statical>()[0]->getNode()->getParent(), &stage.root());
}

} // namespace
} // namespace quarn::pebblewick::maya::test
