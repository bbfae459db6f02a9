/*
 * Sends Maya scene text through reading and conversion, then checks the node tree under root, the
 * record kept for each Maya node and the logged warnings. Several tests use one shared scene that
 * holds an example of each case: extra shapes, hidden and orphaned transforms, cameras and two
 * shading networks. The steps run in a fixed order: read into the context, optionally prune it,
 * then convert. One test drives these steps singly, and another goes through the importer, which
 * does not prune.
 */
#include "quarn/modules/maya/mayaimportcontext.h"

#include <gtest/gtest.h>

#include "quarn/modules/maya/lambertmaterial.h"
#include "quarn/modules/maya/mayaimporter.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/maya/mayascenes.h"
#include "tests/support/logcapture.h"

namespace quarn::maya::test {
namespace {

using quarn::objects::Node;

// Lists direct children in their stored order, so comparing the result checks the order as well as
// the membership.
std::vector<std::string> childNames(const Node& node)
{
    std::vector<std::string> names;
    for (const auto& child : node.getChildren())
        names.push_back(child->getName());
    return names;
}

// A setAttr applies to the node created just before it, so the order of lines matters: ".v" no
// belongs to hidden and ".io" yes to ioShape. The connections at the end lead from file1 to
// lambert2 to its shading group, which pCubeShape1 joins; pCubeShape2 joins the blinn's group
// instead.
const std::string SCENE = std::string() +
    "createNode transform -n \"persp\";\n"
    "createNode camera -n \"perspShape\" -p \"persp\";\n"
    "createNode transform -n \"pCube1\";\n" +
    cubeShape("pCubeShape1", "pCube1", 0) +
    cubeShape("pCubeShape2", "pCube1", 0) +
    "createNode transform -n \"hidden\";\n"
    "setAttr \".v\" no;\n"
    "createNode transform -n \"inner\" -p \"hidden\";\n"
    "createNode transform -n \"orphan\" -p \"nowhere\";\n"
    "createNode transform -n \"cam1\";\n"
    "createNode camera -n \"cam1Shape\" -p \"cam1\";\n"
    "createNode transform -n \"loose\";\n" +
    cubeShape("ioShape", "loose", 0) +
    "setAttr \".io\" yes;\n"
    "createNode lambert -n \"lambert2\";\n"
    "createNode file -n \"file1\";\n"
    "setAttr \".ftn\" -type \"string\" \"C:/textures/rock.png\";\n"
    "createNode blinn -n \"blinn1\";\n"
    "createNode shadingEngine -n \"lambert2SG\";\n"
    "createNode shadingEngine -n \"blinn1SG\";\n" +
    cubeShape("freeShape", "", 1) +
    "connectAttr \"file1.oc\" \"lambert2.c\";\n"
    "connectAttr \"lambert2.oc\" \"lambert2SG.ss\";\n"
    "connectAttr \"pCubeShape1.iog\" \"lambert2SG.dsm\" -na;\n"
    "connectAttr \"blinn1.oc\" \"blinn1SG.ss\";\n"
    "connectAttr \"pCubeShape2.iog\" \"blinn1SG.dsm\" -na;\n";

TEST_F(MayaSceneTest, ConvertsTheSceneGraph)
{
    // Has to exist before the scene is read, or warnings logged on the way would be missed.
    LogCapture log;
    readAndConvert(SCENE);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"persp", "pCube1", "hidden", "orphan", "cam1", "loose"}));
    Node* cube = root->findChild("pCube1");
    ASSERT_NE(cube, nullptr);
    // The first shape is the transform's visual, the second gets a child.
    ASSERT_NE(cube->getVisual(), nullptr);
    EXPECT_EQ(cube->getVisual()->getName(), "pCubeShape1");
    ASSERT_EQ(childNames(*cube), std::vector<std::string>{"pCubeShape2"});
    EXPECT_EQ(cube->getChildren()[0]->getVisual()->getName(), "pCubeShape2");

    // The inner transform has no visibility setting of its own; it reports hidden because of its
    // parent.
    Node* hidden = root->findChild("hidden");
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(hidden->findChild("inner")->isHidden());
    EXPECT_FALSE(cube->isHidden());
    EXPECT_TRUE(log.contains("Ignoring parent node 'nowhere' of node 'orphan'!"));
    // A camera becomes a child node of its transform, unlike a mesh, which is attached as a
    // visual.
    EXPECT_NE(dynamic_cast<quarn::objects::Camera*>(root->findChild("cam1")->findChild("cam1Shape")), nullptr);

    // An intermediate object converts to nothing; a visual without a
    // transform stays in the records but is attached nowhere.
    EXPECT_EQ(converted("ioShape"), nullptr);
    EXPECT_EQ(root->findChild("loose")->getVisual(), nullptr);
    ASSERT_NE(converted("freeShape"), nullptr);
    EXPECT_NE(converted("freeShape")->visual, nullptr);
    EXPECT_EQ(converted("blinn1"), nullptr);

    // The lambert's records hold the material; only its shading group's
    // member gets it, and the texture name comes from the file node.
    ASSERT_NE(converted("lambert2"), nullptr);
    auto* lambert = dynamic_cast<LambertMaterial*>(converted("lambert2")->material.get());
    ASSERT_NE(lambert, nullptr);
    EXPECT_EQ(lambert->getColorTextureFilename(), "C:/textures/rock.png");
    EXPECT_EQ(cube->getVisual()->getMaterial(), lambert);
    // The second shape belongs to the blinn's group, and the blinn has no record, so it must not
    // end up with the lambert.
    EXPECT_NE(cube->getChildren()[0]->getVisual()->getMaterial(), lambert);
}

TEST_F(MayaSceneTest, LevelOrderPrunesBeforeConverting)
{
    read(SCENE);
    // Pruning works on the context's nodes, so it has to come after reading and before converting.
    context.removeDefaultCameras();
    context.removeHiddenNodes();
    // Removing nodes must renumber the rest. The converted records are parallel to the nodes, so a
    // stale index would pair a record with the wrong node, which the loop below checks.
    for (std::size_t i = 0; i < context.nodes.size(); ++i)
        EXPECT_EQ(context.nodes[i]->index, int(i));
    // Shapes and children leave with their transform: perspShape goes with persp, and inner goes
    // with hidden.
    for (const char* gone : {"persp", "perspShape", "hidden", "inner"})
        EXPECT_EQ(context.findNode(MayaNode::TYPE_OTHER, gone), nullptr) << gone;
    EXPECT_NE(context.findNode(MayaNode::TYPE_CAMERA, "cam1Shape"), nullptr);
    context.convertMayaNodes(*root, conversion);
    ASSERT_EQ(conversion.converted.size(), context.nodes.size());
    for (std::size_t i = 0; i < conversion.converted.size(); ++i) {
        if (conversion.converted[i]) {
            EXPECT_EQ(conversion.converted[i]->mayaNode, context.nodes[i]);
        }
    }
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"pCube1", "orphan", "cam1", "loose"}));
}

TEST_F(MayaSceneTest, ParentRingGoesUnderTheRoot)
{
    // The input has a ring of two, a and b, and a ring of one, c naming itself. Each of the three
    // nodes draws its own warning.
    LogCapture log;
    readAndConvert("createNode transform -n \"a\" -p \"b\";\n"
                   "createNode transform -n \"b\" -p \"a\";\n"
                   "createNode transform -n \"c\" -p \"c\";\n");
    // Every node of a ring hangs from the root; no node is its own ancestor.
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"a", "b", "c"}));
    for (const auto& child : root->getChildren())
        EXPECT_TRUE(child->getChildren().empty()) << child->getName();
    EXPECT_EQ(log.count("leads back to it"), 3u);
}

TEST_F(MayaSceneTest, FailuresOfReadingAndConverting)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool header;
        std::string failure;
    };
    // The text "no failure" is what failureOf gives when nothing was thrown, so cases that succeed
    // fit the same table.
    const Case cases[] = {
        {"not a Maya scene", "createNode transform -n \"a\";\n", false, "not read"},
        {"wrong kind of translate", "createNode transform -n \"t\";\nsetAttr \".t\" -type \"string\" \"x\";\n", true,
         "Wrong attribute type for attribute 't' in node 't'. Expected double3, but was string!"},
        {"parent with another name", "createNode transform -n \"a\";\ncreateNode transform -n \"b\" -p \"a\";\n", true,
         "no failure"},
    };
    for (const Case& c : cases) {
        // A context of its own keeps the nodes of one case from being read or converted again in
        // the next.
        MayaImportContext local;
        MayaConversion state;
        std::istringstream stream((c.header ? HEADER : "") + c.text);
        // A stream that is not a Maya scene is reported by a false result, whereas a wrong
        // attribute type is thrown. Turning the first into an exception lets one string cover
        // both.
        std::string result = failureOf([&] {
            if (!local.interpretStream(stream))
                throw quarn::core::Exception("not read");
            local.convertMayaNodes(*root, state);
        });
        EXPECT_EQ(result, c.failure) << c.name;
    }
}

TEST_F(MayaSceneTest, ImporterReadsAScene)
{
    quarn::core::RefPtr<quarn::scene::Scene> scene = new quarn::scene::Scene;
    MayaImporter importer;
    // Text without the Maya header is refused with false, not with an exception.
    std::istringstream notMaya("v 0 0 0\n");
    EXPECT_FALSE(importer.importStream(notMaya, *scene));
    std::istringstream stream(HEADER + SCENE);
    ASSERT_TRUE(importer.importStream(stream, *scene));
    // Nothing is pruned on this path.
    EXPECT_NE(scene->findChild("persp"), nullptr);
    EXPECT_NE(scene->findChild("hidden"), nullptr);
    // Index 1 gives the same extension as index 0, so asking for further indices does not show
    // where a list ends.
    EXPECT_STREQ(importer.extension(0), "ma");
    EXPECT_STREQ(importer.extension(1), "ma");
}

} // namespace
} // namespace quarn::maya::test
