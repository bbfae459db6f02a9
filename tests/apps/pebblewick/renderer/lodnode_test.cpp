/*
 * Builds small LODNode trees and checks which detail level is picked, what culling, walking, ray
 * tests and updates reach, and how the list of levels is kept. A visitor writes down the names of
 * the nodes it meets, so most expected results are lists of names in visiting order. The choice of
 * level is also tested without a scene, by handing a depth and a radius straight to selectLevel.
 * In the tree with two levels the depth is fixed by the translation set in its constructor, so a
 * new tree is built for each depth.
 */
#include "apps/pebblewick/renderer/lodnode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/core/controller.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/box.h"
#include "quarn/objects/visitor.h"

namespace {

using quarn::math::Frustum;
using quarn::math::Matrix;
using quarn::math::Ray;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::pebblewick::renderer::DetailLevel;
using quarn::pebblewick::renderer::DetailLevelRefPtr;
using quarn::pebblewick::renderer::LODNode;
using quarn::pebblewick::renderer::LODNodeRefPtr;

class NameRecorder : public quarn::objects::Visitor
{
public:
    void visitNode(Node* node, int) override { names.push_back(node->getName()); }
    std::vector<std::string> names;
};

class UpdateCounter : public quarn::core::Controller
{
public:
    // Keeps a reference to the caller's integer, so that integer has to live as long as updates
    // may run. A clone counts into the same integer.
    explicit UpdateCounter(int& count) : m_count(count) {}
    void evaluate(double, double) override { ++m_count; }
    Controller* clone() const override { return new UpdateCounter(m_count); }

private:
    int& m_count;
};

// A camera at the origin looking down -z through a wide box.
Frustum wideView()
{
    return Frustum(Matrix::IDENTITY, Matrix::orthogonalMatrix(-1000, 1000, 1000, -1000, 0.1f, 100000));
}

// "lod" with a near level at 10 holding the box "near" and a far level at
// 100 holding the box "far", both of radius about 0.87 at z = -depth.
struct TwoLevels
{
    LODNodeRefPtr lod = new LODNode;
    DetailLevelRefPtr nearLevel = new DetailLevel(10.0f);
    DetailLevelRefPtr farLevel = new DetailLevel(100.0f);

    explicit TwoLevels(float depth)
    {
        lod->setName("lod");
        nearLevel->getNode()->setName("nearLevel");
        farLevel->getNode()->setName("farLevel");
        // The far level goes in first on purpose: the tests then pass only if the node sorts its
        // levels by distance.
        lod->addDetailLevel(farLevel.get());
        lod->addDetailLevel(nearLevel.get());
        Node::createChild("near", nearLevel->getNode(), new quarn::objects::Box(1.0f));
        Node::createChild("far", farLevel->getNode(), new quarn::objects::Box(1.0f));
        lod->setTranslation(Vector(0, 0, -depth));
    }

    // Returns the names met by one culling pass from the origin. "lod" itself is not expected
    // among them, only the chosen level's node and what hangs below it.
    std::vector<std::string> culled()
    {
        NameRecorder recorder;
        lod->traverseCull(recorder, wideView());
        return recorder.names;
    }
};

TEST(LODNodeTest, SelectionComparesTheNearestPointOfTheSphereWithEachDistance)
{
    // The value compared is depth minus radius, and it must be strictly less than a level's
    // distance. 10.5 - 1 = 9.5 is below 10 and gives level 0; 11 - 1 = 10 is not and gives level
    // 1; 150 - 145 = 5 gives level 0 again. With three levels, 500 - 1 = 499 fails both 10 and
    // 100, and the third level's 1000 is not considered, so the answer is -1.
    const struct
    {
        std::vector<float> distances;
        float depth;
        float radius;
        // Zero-based index into the sorted levels, or -1 when nothing is to be drawn.
        int expected;
    } cases[] = {
        {{10, 100}, 5, 1, 0},
        {{10, 100}, 10.5f, 1, 0},  // the sphere still reaches closer than 10
        {{10, 100}, 11, 1, 1},     // touching is not closer
        {{10, 100}, 500, 1, 1},    // the last level takes whatever is left
        {{10, 100}, 150, 145, 0},  // a large sphere stays near longer
        {{10}, 500, 1, 0},         // one level is always drawn
        {{}, 5, 1, -1},
        {{10, 100, 1000}, 50, 1, 1},
        {{10, 100, 1000}, 500, 1, -1},  // levels past the second are never chosen
    };
    for (const auto& c : cases) {
        LODNode lod;
        for (float distance : c.distances)
            lod.addDetailLevel(DetailLevelRefPtr(new DetailLevel(distance)).get());
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " radius " << c.radius << " levels "
                                        << c.distances.size());
        EXPECT_EQ(lod.selectLevel(c.depth, c.radius), c.expected);
    }
}

TEST(LODNodeTest, CullingDrawsThePiecesNearAndTheBakedLevelFar)
{
    // The box reaches to about 5 - 0.87 = 4.13, under the near level's 10. At depth 500 it reaches
    // to about 499.13, which is beyond both distances, so the last level is drawn.
    EXPECT_EQ(TwoLevels(5).culled(), (std::vector<std::string>{"nearLevel", "near"}));
    EXPECT_EQ(TwoLevels(500).culled(), (std::vector<std::string>{"farLevel", "far"}));
    // Behind the camera the depth is negative, but the frustum refuses it first.
    EXPECT_TRUE(TwoLevels(-500).culled().empty());

    TwoLevels emptyNear(5);
    emptyNear.nearLevel->getNode()->removeAllChildren();
    EXPECT_TRUE(emptyNear.culled().empty()) << "an empty first level draws nothing, even far away";

    LODNode bare;
    NameRecorder recorder;
    bare.traverseCull(recorder, wideView());
    EXPECT_TRUE(recorder.names.empty());
}

TEST(LODNodeTest, WalksRayTestsAndUpdatesSeeOnlyTheFirstLevel)
{
    // At this depth culling would choose the far level, so finding the near names below proves
    // that these paths ignore the distance.
    TwoLevels levels(500);
    NameRecorder walked;
    levels.lod->traverse(walked, 1);
    EXPECT_EQ(walked.names, (std::vector<std::string>{"nearLevel", "near"}));

    NameRecorder hit;
    levels.lod->traverseIntersect(hit, Ray(Vector(0, 0, 0), Vector(0, 0, -1)));
    EXPECT_EQ(hit.names, (std::vector<std::string>{"nearLevel", "near"}));

    int nearUpdates = 0;
    int farUpdates = 0;
    // The counters sit on the boxes and not on the level nodes, so an update has to descend
    // through a level to be counted.
    levels.nearLevel->getNode()->getChildren()[0]->addController(new UpdateCounter(nearUpdates));
    levels.farLevel->getNode()->getChildren()[0]->addController(new UpdateCounter(farUpdates));
    levels.lod->update(1.0, 0.1);
    EXPECT_EQ(nearUpdates, 1);
    EXPECT_EQ(farUpdates, 0);
}

TEST(LODNodeTest, LevelsStaySortedAndTheirNodesStayChildren)
{
    LODNode lod;
    DetailLevelRefPtr far = new DetailLevel(100);
    DetailLevelRefPtr nearA = new DetailLevel(10);
    DetailLevelRefPtr nearB = new DetailLevel(10);
    for (DetailLevel* level : {far.get(), nearA.get(), nearB.get()})
        lod.addDetailLevel(level);
    ASSERT_EQ(lod.getDetailLevels().size(), 3u);
    // Equal distances keep the order they came in.
    EXPECT_EQ(lod.getDetailLevels()[0], nearA);
    EXPECT_EQ(lod.getDetailLevels()[1], nearB);
    EXPECT_EQ(lod.getDetailLevels()[2], far);
    EXPECT_EQ(lod.getChildren().size(), 3u);
    EXPECT_EQ(lod.firstLevelNode(), nearA->getNode());

    // Adding a level again lists it a second time, while its node stays a single child. The list
    // now holds four entries, and removing nearA takes out just one of them, the first, which
    // leaves three with nearB in front.
    lod.addDetailLevel(nearA.get());
    EXPECT_EQ(lod.getChildren().size(), 3u) << "a node is a child once";
    lod.removeDetailLevel(nearA.get());
    EXPECT_EQ(lod.getDetailLevels().size(), 3u);
    EXPECT_EQ(lod.firstLevelNode(), nearB->getNode());
    // Clearing empties the list of levels only; the three nodes remain children of the LODNode.
    lod.clearDetailLevels();
    EXPECT_EQ(lod.firstLevelNode(), nullptr);
    EXPECT_EQ(lod.getChildren().size(), 3u);
}

} // namespace
