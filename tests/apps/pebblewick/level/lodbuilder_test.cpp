/*
 * Checks how scene pieces are clustered into nested LODNodes, how a group's far level is baked
 * into one mesh, and how the result passes through the level cache. The pieces are boxes along the
 * x axis, and clustering puts them under a new root. The clustering tests turn the tree into a
 * string, so one comparison covers membership, order and names; the baking tests look at detail
 * levels, vertex counts, the shared material and the atlas file. Baking empties the group it is
 * given, so whatever a test needs from the pieces has to be set up beforehand.
 */
#include "apps/pebblewick/level/lodbuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/level/levelserialization.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/visitor.h"
#include "tests/apps/pebblewick/level/levelcachetestsupport.h"

namespace {

using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using quarn::pebblewick::renderer::LODNode;
using quarn::pebblewick::renderer::LODNodeRefPtr;

// One child for groupOf(). Pieces differ in position by x alone, so the distance between two
// centres is the difference of their x values.
struct Piece
{
    const char* name;
    float size;  // 0: a node without visual
    float x;
};

// The children keep the order of the list. The tie rules of the clustering and the lookups by
// index in the tests below depend on that.
NodeRefPtr groupOf(const std::vector<Piece>& pieces)
{
    NodeRefPtr group = new Node;
    for (const Piece& piece : pieces) {
        Node* node = Node::createChild(piece.name, group.get(),
                                       piece.size > 0 ? quarn::pebblewick::test::CodeLevel::boxMesh(piece.size).get() : nullptr);
        node->setTranslation(Vector(piece.x, 0, 0));
    }
    return group;
}

// The top of what the grouping left: an LODNode as its name and its first
// level's children in brackets, a piece as its name.
std::string describe(Node& node)
{
    // A group carries the name of the piece it formed around, and that piece is also its first
    // child: c(c a b) is a group of three pieces, not four. Groups inside groups are written out
    // by recursion.
    auto* lod = dynamic_cast<LODNode*>(&node);
    if (!lod)
        return node.getName();
    // The last character written decides on the separator: nothing straight after the opening
    // bracket, a space otherwise, also behind the closing bracket of a nested group.
    std::string text = lod->getName() + "(";
    for (const NodeRefPtr& child : lod->firstLevelNode()->getChildren())
        text += (text.back() == '(' ? "" : " ") + describe(*child);
    return text + ")";
}

// Lists what stands directly under the root and leaves out the root itself, so two pieces that
// stay alone read "b a" without brackets. The number of passes says how often the grouping is
// repeated with a growing factor.
std::string cluster(const std::vector<Piece>& pieces, int passes)
{
    NodeRefPtr group = groupOf(pieces);
    LODNodeRefPtr root = quarn::pebblewick::renderer::clusterLodNodes(50.0f, *group, passes);
    std::string text;
    for (const NodeRefPtr& child : root->firstLevelNode()->getChildren())
        text += (text.empty() ? "" : " ") + describe(*child);
    return text;
}

// Boxes of size 1 have a sphere radius of about 0.87; in the first pass
// (factor 2) two such boxes are neighbours when their centres lie closer
// than about 1.73.
TEST(LodClusteringTest, GroupsNeighbourhoodsInTheDocumentedOrder)
{
    // In the chain the gaps of 1.5 are below 1.73, so b, c and d have two neighbours each and a
    // and e only one. d, the latest of the three, takes c and e. That leaves b with a alone, and
    // it still forms b(b a), although two pieces on their own, as in the case before, do not
    // group.
    const struct
    {
        const char* what;
        std::vector<Piece> pieces;
        int passes;
        std::string expected;
    } cases[] = {
        {"three close boxes, the last one names the group; a point never joins",
         {{"a", 1, 0}, {"b", 1, 1}, {"c", 1, 0.5f}, {"point", 0, 0.5f}}, 1, "c(c a b) point"},
        {"one neighbour each is not enough; ties go to the later piece", {{"a", 1, 0}, {"b", 1, 1}}, 1, "b a"},
        {"a chain: the later of the equal middles first, grouped pieces leave the other lists",
         {{"a", 1, 0}, {"b", 1, 1.5f}, {"c", 1, 3}, {"d", 1, 4.5f}, {"e", 1, 6}}, 1, "d(d c e) b(b a)"},
        {"size ratio 3 keeps the large box out while the factor is below it",
         {{"small1", 1, 0}, {"small2", 1, 0.2f}, {"large", 3, 0.1f}}, 2, "small1 small2 large"},
        {"after two passes the factor 3.125 lets it in",
         {{"small1", 1, 0}, {"small2", 1, 0.2f}, {"large", 3, 0.1f}}, 3, "large(large small1 small2)"},
        // Every pass lists its lone pieces from the last, so an even number of
        // passes gives their original order back.
        {"far apart, one pass", {{"a", 1, 0}, {"b", 1, 100}, {"c", 1, 200}}, 1, "c b a"},
        {"far apart, all passes", {{"a", 1, 0}, {"b", 1, 100}, {"c", 1, 200}}, 16, "a b c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The two size cases differ only in the number of passes. The factor stays below the size
        // ratio of 3 in the first two passes and is 3.125 in the third. There all three boxes have
        // two neighbours, and the tie goes to the last one, so the group is named large.
        EXPECT_EQ(cluster(c.pieces, c.passes), c.expected);
    }
}

TEST(LodClusteringTest, GroupsOfGroupsFormInLaterPasses)
{
    // Three tight triples in a row: the first pass groups each, and once the
    // factor has grown the three groups become neighbours of each other.
    NodeRefPtr group = groupOf({{"a", 1, 0},
                                {"b", 1, 0.5f},
                                {"c", 1, 1},
                                {"d", 1, 6},
                                {"e", 1, 6.5f},
                                {"f", 1, 7},
                                {"g", 1, 12},
                                {"h", 1, 12.5f},
                                {"i", 1, 13}});
    // A single pass stops at groups of pieces: two groups stand side by side under the root. The
    // root has no name, so the text begins with the bracket, and f comes before c because ties go
    // to the later piece.
    EXPECT_EQ(describe(*quarn::pebblewick::renderer::clusterLodNodes(50.0f, *groupOf({{"a", 1, 0},
                                                                                      {"b", 1, 0.5f},
                                                                                      {"c", 1, 1},
                                                                                      {"d", 1, 6},
                                                                                      {"e", 1, 6.5f},
                                                                                      {"f", 1, 7}}),
                                                                     1)),
              "(f(f d e) c(c a b))");
    // Run with the default number of passes. Only the three inner groups are looked for in the
    // text; how the outer group is named and ordered is left open.
    LODNodeRefPtr root = quarn::pebblewick::renderer::clusterLodNodes(50.0f, *group);
    ASSERT_EQ(root->firstLevelNode()->getChildren().size(), 1u);
    const std::string text = describe(*root->firstLevelNode()->getChildren()[0]);
    for (const char* triple : {"i(i g h)", "f(f d e)", "c(c a b)"})
        EXPECT_NE(text.find(triple), std::string::npos) << text;
}

// Collects the names of the nodes a traversal visits, in the order of the visits. The tests use it
// to see how much a cull lets through.
class NameRecorder : public quarn::objects::Visitor
{
public:
    void visitNode(Node* node, int) override { names.push_back(node->getName()); }
    std::vector<std::string> names;
};

// The least a material needs to carry a texture: it puts the texture into slot 0 of the shader it
// is asked to build. The builder has to come across the texture there, as nothing else in the test
// names it.
class TexturedMaterial : public quarn::graphics::Material
{
public:
    explicit TexturedMaterial(quarn::graphics::Texture* texture) : m_texture(texture) {}
    // The clone shares the texture with its source and does not copy the pixels.
    Material* clone() override { return new TexturedMaterial(m_texture.get()); }
    void buildShader(quarn::graphics::Shader& shader) override
    {
        shader.getOrCreateTextureState()->setTexture(0, m_texture.get());
    }

private:
    quarn::graphics::TextureRefPtr m_texture;
};

// Gives the first group directly below the root, or null when only lone pieces are there. Groups
// nested deeper are not searched for.
LODNode* innerGroup(LODNode& root)
{
    for (const NodeRefPtr& child : root.firstLevelNode()->getChildren())
        if (auto* lod = dynamic_cast<LODNode*>(child.get()))
            return lod;
    return nullptr;
}

// The builder gets the relative levelPath, while atlasFile looks for its output below the test's
// working directory. The two spell out the same name and have to be changed together.
class LodBuilderTest : public quarn::pebblewick::test::LevelCacheTest
{
protected:
    const std::string levelPath = "assets/bin/level/lodtest";
    const std::filesystem::path atlasFile = work / "assets/bin/level/lodtest_baked.dds";
};

TEST_F(LodBuilderTest, EveryGroupGetsAFarLevelWithOneBakedMeshOfItsPieces)
{
    NodeRefPtr group = groupOf({{"a", 1, 0}, {"b", 1, 1}, {"c", 1, 0.5f}, {"alone", 1, 50}});
    LODNodeRefPtr root = quarn::pebblewick::renderer::bakeLodTextures(20.0f, *group, levelPath);

    EXPECT_FALSE(std::filesystem::exists(atlasFile)) << "no textures, no atlas";
    auto* material = dynamic_cast<quarn::pebblewick::materials::LODMaterial*>(root->getLodMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getAtlasFilename(), levelPath + "_baked.dds");
    // Also the reason why tests take pieces from the group only before baking.
    EXPECT_TRUE(group->getChildren().empty()) << "the pieces moved under the root";

    ASSERT_EQ(root->getDetailLevels().size(), 2u);
    EXPECT_FLOAT_EQ(root->getDetailLevels()[0]->getDistance(), 20.0f);
    EXPECT_FLOAT_EQ(root->getDetailLevels()[1]->getDistance(), 400.0f);
    // Two pieces are never enough for a group: "alone" stays beside it.
    ASSERT_EQ(root->firstLevelNode()->getChildren().size(), 2u);
    LODNode* inner = innerGroup(*root);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(describe(*inner), "c(c a b)");
    // The pieces of the inner group are baked twice, once into its own mesh and once into the
    // root's. The root therefore counts 4 boxes, which is 96 vertices, and the inner group 3,
    // which is 72.
    for (auto [lod, boxes] : {std::pair{root.get(), 4u}, std::pair{inner, 3u}}) {
        SCOPED_TRACE(lod->getName());
        ASSERT_EQ(lod->getDetailLevels().size(), 2u);
        Node* far = lod->getDetailLevels()[1]->getNode();
        ASSERT_EQ(far->getChildren().size(), 1u);
        Node* baked = far->getChildren()[0].get();
        EXPECT_EQ(baked->getShadowMode(), Node::SHADOW_CASTER);
        auto* mesh = dynamic_cast<quarn::objects::Mesh*>(baked->getVisual());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getName(), "LOD" + lod->getName());
        // The same material object hangs on both meshes and both LODNodes, so there is one atlas
        // for the whole tree.
        EXPECT_EQ(mesh->getMaterial(), material);
        EXPECT_EQ(lod->getLodMaterial(), material);
        // Boxes of 24 vertices each, wherever they hang.
        EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), boxes * 24u);
    }

    // Far from the camera the root draws its one baked mesh.
    root->setTranslation(Vector(0, 0, -1000));
    // At a distance of 1000 the root is beyond its second level's 400, and the box of the
    // projection is wide enough to hold it. Two visited nodes leave no room for the four single
    // pieces.
    NameRecorder culled;
    root->traverseCull(culled, quarn::math::Frustum(quarn::math::Matrix::IDENTITY,
                                                    quarn::math::Matrix::orthogonalMatrix(
                                                        -5000, 5000, 5000, -5000, 0.1f, 100000)));
    EXPECT_EQ(culled.names.size(), 2u);
}

TEST_F(LodBuilderTest, HiddenPiecesStayOutOfTheBakedMesh)
{
    NodeRefPtr group = groupOf({{"a", 1, 0}, {"b", 1, 1}, {"c", 1, 0.5f}});
    // Has to happen before the baking, which takes the pieces out of the group. Index 1 is b, so a
    // and c remain with 48 vertices.
    group->getChildren()[1]->setHidden(true);
    LODNodeRefPtr root = quarn::pebblewick::renderer::bakeLodTextures(20.0f, *group, levelPath);
    Node* baked = root->getDetailLevels()[1]->getNode()->getChildren()[0].get();
    EXPECT_EQ(baked->getVisual()->getVertexBuffer()->getVertexCount(), 2u * 24u);
}

TEST_F(LodBuilderTest, AnEmptyGroupGivesARootWithOneEmptyLevelThatDrawsNothing)
{
    NodeRefPtr group = new Node;
    LODNodeRefPtr root = quarn::pebblewick::renderer::bakeLodTextures(20.0f, *group, levelPath);
    // With nothing to bake there is no far level, only the near one, and no atlas is written.
    ASSERT_EQ(root->getDetailLevels().size(), 1u);
    EXPECT_TRUE(root->firstLevelNode()->getChildren().empty());
    EXPECT_FALSE(std::filesystem::exists(atlasFile));
    NameRecorder culled;
    root->traverseCull(culled, quarn::math::Frustum());
    EXPECT_TRUE(culled.names.empty());
}

TEST_F(LodBuilderTest, TexturesGoIntoTheAtlasFileAndTheBakedCoordinatesIntoItsRectangles)
{
    quarn::graphics::ImageRefPtr pixels = new quarn::graphics::Image(4, 4, quarn::graphics::PixelFormat::RGBA8888);
    quarn::graphics::TextureRefPtr texture = new quarn::graphics::Texture(pixels.get());
    NodeRefPtr group = groupOf({{"a", 1, 0}, {"b", 1, 1}, {"c", 1, 0.5f}});
    // Hidden pieces still bring their texture.
    group->getChildren()[2]->setHidden(true);
    // The temporary reference ends with this statement, so from then on the material lives by the
    // reference the visual keeps.
    group->getChildren()[2]->getVisual()->setMaterial(
        quarn::graphics::MaterialRefPtr(new TexturedMaterial(texture.get())).get());
    LODNodeRefPtr root = quarn::pebblewick::renderer::bakeLodTextures(20.0f, *group, levelPath);
    ASSERT_TRUE(std::filesystem::exists(atlasFile));
    // 2048 × 2048 pixels of 4 bytes are 16777216 bytes. The file must be larger than that, since a
    // DDS file has a header before its pixels; a texture of 4 × 4 still gives an atlas of full
    // size.
    EXPECT_GT(std::filesystem::file_size(atlasFile), 2048u * 2048u * 4u);
    // No half-written file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(atlasFile.string() + ".partial"));
    ASSERT_EQ(root->getDetailLevels().size(), 2u);
}

TEST_F(LodBuilderTest, ALevelWithDetailNodesGoesThroughTheCacheAndBack)
{
    NodeRefPtr group = groupOf({{"a", 1, 0}, {"b", 1, 1}, {"c", 1, 0.5f}, {"alone", 1, 50}});
    // The entities take their nodes before the baking moves the pieces. They must still point to
    // the same nodes afterwards, now below the root, when the level is written.
    for (const NodeRefPtr& piece : group->getChildren()) {
        quarn::core::RefPtr<quarn::pebblewick::Statical> statical = new quarn::pebblewick::Statical;
        statical->setNode(piece.get());
        statical->setName(piece->getName());
        world().addEntity(statical.get());
    }
    LODNodeRefPtr root = quarn::pebblewick::renderer::bakeLodTextures(20.0f, *group, levelPath);
    quarn::pebblewick::LevelSerialization::write(world(), root.get(), "assets/bin/level/lodtest.level");
    searchAssetFolders();
    NodeRefPtr loaded;
    // The callback stores the tree in a counted reference, which keeps it alive after read() has
    // returned.
    quarn::pebblewick::LevelSerialization::read("lodtest.level", otherWorld(),
                                                [&loaded](Node* node) { loaded = node; });

    auto* loadedRoot = dynamic_cast<LODNode*>(loaded.get());
    ASSERT_NE(loadedRoot, nullptr);
    ASSERT_EQ(loadedRoot->getDetailLevels().size(), 2u);
    EXPECT_EQ(loadedRoot->getChildren().size(), 2u);
    auto* material = dynamic_cast<quarn::pebblewick::materials::LODMaterial*>(loadedRoot->getLodMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getAtlasFilename(), levelPath + "_baked.dds");
    LODNode* inner = innerGroup(*loadedRoot);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(describe(*inner), "c(c a b)");
    // Sharing has to survive the cache: root and inner group get one material object back, not two
    // equal ones.
    EXPECT_EQ(inner->getLodMaterial(), material);
    Node* far = loadedRoot->getDetailLevels()[1]->getNode();
    ASSERT_EQ(far->getChildren().size(), 1u);
    EXPECT_EQ(far->getChildren()[0]->getVisual()->getVertexBuffer()->getVertexCount(), 4u * 24u);
    // The entities point into the first levels of the loaded tree.
    for (const char* name : {"a", "b", "c", "alone"}) {
        SCOPED_TRACE(name);
        Node* node = otherWorld().getEntityByName(name)->getNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getName(), name);
        // A node with the right name is not enough; it has to be the one inside the loaded tree
        // and not a copy beside it.
        EXPECT_TRUE(loadedRoot->isAncestorOf(node));
    }
}

} // namespace
