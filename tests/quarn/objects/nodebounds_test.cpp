/*
 * Checks how nodes derive spheres and boxes from their visuals and children, and how culling and
 * ray traversals use those bounds. The tests build small trees from FixedVisual, whose bounds are
 * given outright, so expected values can be worked out by hand. The traversal tests send a
 * RecordingVisitor down a tree and compare the codes it received: 0 for outside or missed, 1 for
 * wholly inside, 2 for cut or hit. Raw node pointers are used only while a NodeRefPtr still holds
 * their root.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "quarn/objects/boundingvolume.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "tests/quarn/objects/scenefixtures.h"

namespace quarn::objects {
namespace {

using quarn::math::Frustum;
using quarn::math::Ray;
using quarn::math::Vector;
using test::FixedVisual;
using test::RecordingVisitor;

void expectVector(const Vector& actual, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

struct SphereCase
{
    const char* name;
    Vector c1;
    float r1;
    Vector c2;
    float r2;
    Vector center;
    float radius;
};

TEST(BoundingVolumes, SphereMergeCases)
{
    const float big = 3e38f;
    // Disjoint spheres give one that spans both far ends, while a contained sphere leaves the
    // larger one unchanged. In the last case the ends on x are -2 and 11, so the radius is 13 / 2
    // = 6.5 and the center 4.5. In the touching case 2 + 1 equals 3, which still counts as
    // contained.
    const std::vector<SphereCase> cases = {
        {"apart", Vector(0, 0, 0), 1, Vector(4, 0, 0), 1, Vector(2, 0, 0), 3},
        {"added inside", Vector(0, 0, 0), 5, Vector(1, 0, 0), 1, Vector(0, 0, 0), 5},
        {"equal", Vector(1, 1, 1), 2, Vector(1, 1, 1), 2, Vector(1, 1, 1), 2},
        {"added contains", Vector(1, 0, 0), 1, Vector(0, 0, 0), 5, Vector(0, 0, 0), 5},
        {"touching inside", Vector(0, 0, 0), 3, Vector(2, 0, 0), 1, Vector(0, 0, 0), 3},
        {"unequal apart", Vector(0, 0, 0), 2, Vector(10, 0, 0), 1, Vector(4.5f, 0, 0), 6.5f},
    };
    for (const SphereCase& c : cases) {
        Vector center = c.c1;
        float radius = c.r1;
        mergeBoundingSpheres(center, radius, c.c2, c.r2);
        expectVector(center, c.center.x, c.center.y, c.center.z);
        EXPECT_FLOAT_EQ(radius, c.radius) << c.name;
    }
    // Squaring this distance overflows; the merge still gives finite numbers.
    Vector center(-big * 0.5f, 0, 0);
    float radius = 1;
    // The centers lie 3e38 apart, which a float can hold (its limit is about 3.4e38), so a finite
    // result exists with a radius near 1.5e38.
    mergeBoundingSpheres(center, radius, Vector(big * 0.5f, 0, 0), 1);
    EXPECT_TRUE(std::isfinite(radius));
    EXPECT_TRUE(std::isfinite(center.x));
}

TEST(BoundingVolumes, BoxMergeTakesComponentWiseExtremes)
{
    Vector minimum(0, -1, 2), maximum(1, 1, 3);
    mergeBoundingBoxes(minimum, maximum, Vector(-5, 0, 2.5f), Vector(0.5f, 4, 9));
    expectVector(minimum, -5, -1, 2);
    expectVector(maximum, 1, 4, 9);
    EXPECT_TRUE(isEmptyBox(Vector(), Vector()));
    EXPECT_FALSE(isEmptyBox(Vector(), Vector(0, 0, 1)));
}

TEST(NodeBounds, EmptyNodeHasAZeroSphereAtItsPositionAndTheZeroBox)
{
    NodeRefPtr node = new Node;
    node->setTranslationXYZ(3, 4, 5);
    Vector center, minimum, maximum;
    EXPECT_EQ(node->getBoundingSphere(center), 0.0f);
    expectVector(center, 3, 4, 5);
    // The box ignores the translation: two zero corners mean that there is nothing to enclose.
    node->getBoundingBox(minimum, maximum);
    expectVector(minimum, 0, 0, 0);
    expectVector(maximum, 0, 0, 0);
}

TEST(NodeBounds, ANodeWithOnlyOneChildHasExactlyTheChildsVolumes)
{
    NodeRefPtr parent = new Node;
    parent->setTranslationXYZ(-7, 0, 0);
    Node* child = Node::createChild("", parent.get(), new FixedVisual(Vector(1, 0, 0), 2.0f));
    child->setTranslationXYZ(0, 5, 0);
    Vector pc, cc, pmin, pmax, cmin, cmax;
    // The parent has no visual, so its own position must not widen the result. The center lands at
    // -7 + 0 + 1 = -6 on x and 5 on y, and the radius of 2 puts the box minimum at (-8, 3, -2).
    EXPECT_FLOAT_EQ(parent->getBoundingSphere(pc), child->getBoundingSphere(cc));
    expectVector(pc, cc.x, cc.y, cc.z);
    expectVector(pc, -6, 5, 0);
    parent->getBoundingBox(pmin, pmax);
    child->getBoundingBox(cmin, cmax);
    expectVector(pmin, cmin.x, cmin.y, cmin.z);
    expectVector(pmax, cmax.x, cmax.y, cmax.z);
    expectVector(pmin, -8, 3, -2);
}

TEST(NodeBounds, AZeroExtentVisualGivesABoxAtTheNodesPosition)
{
    NodeRefPtr node = new Node(new FixedVisual(Vector(), 0.0f));
    node->setTranslationXYZ(2, 3, 4);
    Vector minimum, maximum;
    // A visual without size still counts as content, so the box collapses to the node's position
    // instead of becoming the zero box of an empty node.
    node->getBoundingBox(minimum, maximum);
    expectVector(minimum, 2, 3, 4);
    expectVector(maximum, 2, 3, 4);
    node->getExtent(minimum, maximum, false);
    expectVector(maximum, 0, 0, 0);
}

TEST(NodeBounds, BoxOfARotatedVisualCoversAllCorners)
{
    NodeRefPtr node = new Node(new FixedVisual(Vector(), 1.0f));
    // A turn of 45 degrees takes the corner (1, 1) to (0, 1.414) and (1, -1) to (1.414, 0).
    // Turning just the minimum and maximum corners would give a box that is flat in x.
    node->setRotationAxisAngle(Vector::AXIS_Z, 0.78539816f);
    Vector minimum, maximum;
    node->getBoundingBox(minimum, maximum);
    expectVector(maximum, 1.4142135f, 1.4142135f, 1.0f);
    expectVector(minimum, -1.4142135f, -1.4142135f, -1.0f);
}

// A mirrored axis must not shrink the sphere: the visual would be culled
// while it is on screen.
TEST(NodeBounds, MirroredScaleScalesTheRadiusByTheLargestMagnitude)
{
    struct Case
    {
        Vector scale;
        float radius;
    };
    // The visual radius of 2 is multiplied by 3, 2 and 1. A plain maximum that kept the sign would
    // pick 1 for (-3, 1, 1) and give a radius of 2 instead of 6.
    for (const Case& c : {Case{Vector(-3, 1, 1), 6.0f}, Case{Vector(1, -0.5f, 2), 4.0f},
                          Case{Vector(-1, -1, -1), 2.0f}}) {
        NodeRefPtr root = new Node(new FixedVisual(Vector(), 2.0f));
        root->setScale(c.scale);
        EXPECT_FLOAT_EQ(root->scaledVisualRadius(), c.radius);
        // Below a parent the world scale counts.
        NodeRefPtr parent = new Node;
        parent->setScale(c.scale);
        Node* child = Node::createChild("", parent.get(), new FixedVisual(Vector(), 2.0f));
        EXPECT_FLOAT_EQ(child->scaledVisualRadius(), c.radius);
        Vector center;
        EXPECT_FLOAT_EQ(parent->getBoundingSphere(center), c.radius);
    }
}

TEST(NodeBounds, ParentVolumesMergeTheVisualAndEveryChild)
{
    NodeRefPtr parent = new Node(new FixedVisual(Vector(), 1.0f));
    Node* left = Node::createChild("", parent.get(), new FixedVisual(Vector(), 1.0f));
    Node* right = Node::createChild("", parent.get(), new FixedVisual(Vector(), 1.0f));
    // A node with nothing in it adds nothing to its parent's volumes; if it did, the box would
    // reach out to 100.
    Node::createChild("empty", parent.get(), nullptr)->setTranslationXYZ(100, 100, 100);
    left->setTranslationXYZ(-4, 0, 0);
    right->setTranslationXYZ(4, 0, 0);
    Vector center, minimum, maximum;
    EXPECT_FLOAT_EQ(parent->getBoundingSphere(center), 5.0f);
    expectVector(center, 0, 0, 0);
    parent->getBoundingBox(minimum, maximum);
    expectVector(minimum, -5, -1, -1);
    expectVector(maximum, 5, 1, 1);
}

// A node whose box is its own rather than its subtree's, as triggers have.
class FixedBoxNode : public Node
{
public:
    void getBoundingBox(Vector& minimum, Vector& maximum) override
    {
        minimum = Vector(-20, -1, -1);
        maximum = Vector(-18, 1, 1);
    }
};

// Reading the sphere after a move brings the stale box up to date in the
// same pass: the bounds must be those of reading the box first.
TEST(NodeBounds, SphereAndBoxAgreeWhicheverIsReadFirst)
{
    // In nodes, 0 is the root, 1 the middle node, 2 to 5 its leaves and 6 the node with the fixed
    // box. These pointers own nothing, so the returned root must be kept for as long as they are
    // used.
    const auto build = [](std::vector<Node*>& nodes) {
        NodeRefPtr root = new Node;
        Node* middle = Node::createChild("", root.get(), new FixedVisual(Vector(0.5f, 0, 0), 2.0f));
        nodes = {root.get(), middle};
        for (int i = 0; i < 4; ++i) {
            Node* leaf = Node::createChild("", middle, i == 2 ? nullptr : new FixedVisual(Vector(), 1.0f + i));
            leaf->setTranslationXYZ(3.0f * i, -1.0f * i, 0.5f);
            nodes.push_back(leaf);
        }
        FixedBoxNode* own = new FixedBoxNode;
        root->addChild(own);
        own->setVisual(new FixedVisual(Vector(), 1.0f));
        nodes.push_back(own);
        return root;
    };
    std::vector<Node*> sphereFirst, boxFirst;
    NodeRefPtr a = build(sphereFirst);
    NodeRefPtr b = build(boxFirst);
    for (int step = 0; step < 3; ++step) {
        // Both trees get the same change. Index 3 is the leaf with i = 1, and index 1 is the
        // middle node, whose scale also alters the bounds of its leaves.
        for (std::vector<Node*>* nodes : {&sphereFirst, &boxFirst}) {
            (*nodes)[3]->setTranslationXYZ(1.0f + step, 2.0f, -1.0f);
            (*nodes)[1]->setScaleXYZ(1.0f, 1.0f + step, 1.0f);
        }
        Vector center;
        // Only the first tree has its sphere read before its boxes. Without this line both trees
        // would be read in the same order and the test would prove nothing.
        a->getBoundingSphere(center);
        for (std::size_t i = 0; i < sphereFirst.size(); ++i) {
            Vector aMin, aMax, bMin, bMax, aCenter, bCenter;
            sphereFirst[i]->getBoundingBox(aMin, aMax);
            boxFirst[i]->getBoundingBox(bMin, bMax);
            const float aRadius = sphereFirst[i]->getBoundingSphere(aCenter);
            const float bRadius = boxFirst[i]->getBoundingSphere(bCenter);
            // The comparison is exact, so both orders have to run the same arithmetic and not just
            // come close.
            EXPECT_EQ(aRadius, bRadius) << step << " " << i;
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ((&aMin.x)[c], (&bMin.x)[c]) << step << " " << i << " " << c;
                EXPECT_EQ((&aMax.x)[c], (&bMax.x)[c]) << step << " " << i << " " << c;
                EXPECT_EQ((&aCenter.x)[c], (&bCenter.x)[c]) << step << " " << i << " " << c;
            }
        }
    }
    Vector minimum, maximum;
    a->getBoundingBox(minimum, maximum);
    // The middle visual reaches down to 0.5 - 2 = -1.5 on x, so -20 can only come from the
    // override in FixedBoxNode.
    EXPECT_FLOAT_EQ(minimum.x, -20.0f);
}

TEST(NodeBounds, AGeometryChangeReachesEveryNodeCarryingTheVisualAndTheirAncestors)
{
    quarn::core::RefPtr<FixedVisual> shared = new FixedVisual(Vector(), 1.0f);
    NodeRefPtr root = new Node;
    Node* a = Node::createChild("a", root.get(), shared.get());
    NodeRefPtr other = new Node(shared.get());
    a->setTranslationXYZ(10, 0, 0);
    Vector center;
    // Reading the spheres first brings the bounds up to date, so the new values below appear only
    // if setBounds makes them stale again.
    EXPECT_FLOAT_EQ(root->getBoundingSphere(center), 1.0f);
    EXPECT_FLOAT_EQ(other->getBoundingSphere(center), 1.0f);
    shared->setBounds(Vector(), 3.0f);
    EXPECT_FLOAT_EQ(root->getBoundingSphere(center), 3.0f);
    EXPECT_FLOAT_EQ(other->getBoundingSphere(center), 3.0f);
    Vector minimum, maximum;
    root->getBoundingBox(minimum, maximum);
    expectVector(minimum, 7, -3, -3);
    // A node that dropped the visual no longer hears it.
    other->setVisual(nullptr);
    EXPECT_EQ(shared->getListenerCount(), 1u);
}

// The default camera at the origin looks down -z with a 60 degree view.
Frustum frontView()
{
    CameraRefPtr camera = new Camera;
    return camera->getFrustum();
}

NodeRefPtr ball(Node* parent, const Vector& position, float radius)
{
    Node* node = Node::createChild("", parent, new FixedVisual(Vector(), radius));
    node->setTranslation(position);
    return node;
}

TEST(NodeCull, EveryNodeReachesTheVisitorOnceWithItsCode)
{
    NodeRefPtr root = new Node;
    NodeRefPtr inside = ball(root.get(), Vector(0, 0, -20), 1);
    NodeRefPtr insideChild = ball(inside.get(), Vector(0, 1, 0), 1);
    NodeRefPtr outside = ball(root.get(), Vector(0, 0, 50), 1);
    NodeRefPtr outsideChild = ball(outside.get(), Vector(0, 0, 1), 1);
    // This ball reaches from z = -2 to z = 0, where the camera stands, so the sides of the view
    // cut it.
    NodeRefPtr straddling = ball(root.get(), Vector(0, 0, -1), 1);
    NodeRefPtr group = new Node;
    root->addChild(group.get());
    NodeRefPtr inGroup = ball(group.get(), Vector(2, 0, -30), 1);
    NodeRefPtr outGroup = ball(group.get(), Vector(0, 0, 30), 1);

    RecordingVisitor visitor;
    root->traverseCull(visitor, frontView());
    EXPECT_EQ(visitor.visits.size(), 9u);
    for (const test::Visit& visit : visitor.visits)
        EXPECT_EQ(visitor.countOf(visit.node), 1);
    // The codes for inside and outside carry down to the children. Root and group have no visual,
    // but their spheres take in balls in front of and behind the camera, hence 2.
    EXPECT_EQ(visitor.codeOf(root.get()), 2);
    EXPECT_EQ(visitor.codeOf(inside.get()), 1);
    EXPECT_EQ(visitor.codeOf(insideChild.get()), 1);
    EXPECT_EQ(visitor.codeOf(outside.get()), 0);
    EXPECT_EQ(visitor.codeOf(outsideChild.get()), 0);
    EXPECT_EQ(visitor.codeOf(straddling.get()), 2);
    EXPECT_EQ(visitor.codeOf(group.get()), 2);
    EXPECT_EQ(visitor.codeOf(inGroup.get()), 1);
    EXPECT_EQ(visitor.codeOf(outGroup.get()), 0);
    EXPECT_EQ(visitor.visits.front().node, root.get());
}

TEST(NodeCull, NeverStrategiesHandTheWholeSubtreeOverAsInside)
{
    for (Node::CullStrategy strategy : {Node::CULL_NEVER, Node::CULL_NEVER_INCLUDING_CHILDREN}) {
        NodeRefPtr root = new Node;
        NodeRefPtr near = ball(root.get(), Vector(0, 0, -20), 1);
        NodeRefPtr far = ball(root.get(), Vector(0, 0, 50), 1);
        NodeRefPtr farChild = ball(far.get(), Vector(0, 0, 1), 1);
        // This node lies behind the camera and would get 0 by its bounds. Its child keeps the
        // default strategy and lies there too, so the child's 1 must be passed down from here.
        far->setCullStrategy(strategy);
        RecordingVisitor visitor;
        root->traverseCull(visitor, frontView());
        EXPECT_EQ(visitor.codeOf(far.get()), 1);
        EXPECT_EQ(visitor.codeOf(farChild.get()), 1);
    }
}

TEST(NodeCull, CullTestByStrategy)
{
    NodeRefPtr straddling = new Node(new FixedVisual(Vector(), 1.0f));
    straddling->setTranslationXYZ(0, 0, -1);
    const Frustum frustum = frontView();
    EXPECT_EQ(Node::cullTest(Node::CULL_BOUNDING_SPHERE, *straddling, frustum), 2);
    EXPECT_EQ(Node::cullTest(Node::CULL_BOUNDING_BOX, *straddling, frustum), 2);
    EXPECT_EQ(Node::cullTest(Node::CULL_NEVER, *straddling, frustum), 1);
    // A flat visual whose sphere cuts the top plane while its box lies
    // wholly above it: the box decides.
    quarn::core::RefPtr<FixedVisual> flat = new FixedVisual(Vector(), 2.0f);
    // At z = -20 the top plane passes y = 20 * tan 30 = 11.55. The sphere's center is about 0.83
    // outside it, less than the radius of 2, so the sphere is cut. The lowest edge of the box, y =
    // 12.4, stays above the 11.6 that the plane reaches at z = -20.1.
    flat->setExtent(Vector(-2, -0.1f, -0.1f), Vector(2, 0.1f, 0.1f));
    NodeRefPtr corner = new Node(flat.get());
    corner->setTranslationXYZ(0, 12.5f, -20);
    EXPECT_EQ(frustum.classifySphere(Vector(0, 12.5f, -20), 2.0f), 2);
    EXPECT_EQ(Node::cullTest(Node::CULL_BOUNDING_BOX, *corner, frustum), 0);
    // The sphere strategy gives 0 as well, although the sphere alone is classified as 2: a cut
    // sphere doesn't settle the matter, and the box is tested next.
    EXPECT_EQ(Node::cullTest(Node::CULL_BOUNDING_SPHERE, *corner, frustum), 0);
}

TEST(NodeIntersect, MissedSubtreesArriveWithCodeZeroAndHitsWithTwo)
{
    NodeRefPtr root = new Node;
    NodeRefPtr hit = ball(root.get(), Vector(0, 0, -10), 1);
    NodeRefPtr hitChild = ball(hit.get(), Vector(0, 0, -3), 1);
    NodeRefPtr missChild = ball(hit.get(), Vector(0, 5, 0), 1);
    NodeRefPtr missGrandchild = ball(missChild.get(), Vector(0, 1, 0), 1);
    NodeRefPtr miss = ball(root.get(), Vector(10, 0, 0), 1);
    RecordingVisitor visitor;
    // A line through the z axis, both directions count.
    root->traverseIntersect(visitor, Ray(Vector(0, 0, 5), Vector(0, 0, 1)));
    ASSERT_EQ(visitor.begun.size(), 1u);
    EXPECT_EQ(visitor.begun[0], root.get());
    EXPECT_EQ(visitor.ended, 1);
    EXPECT_EQ(visitor.visits.size(), 6u);
    for (const test::Visit& visit : visitor.visits)
        EXPECT_EQ(visitor.countOf(visit.node), 1);
    // Spheres on the axis are hit although the ray starts at z = 5 and points away from them. The
    // subtree of missChild spans y from 4 to 7, clear of the axis, and is handed over with 0
    // instead of being skipped.
    EXPECT_EQ(visitor.codeOf(root.get()), 2);
    EXPECT_EQ(visitor.codeOf(hit.get()), 2);
    EXPECT_EQ(visitor.codeOf(hitChild.get()), 2);
    EXPECT_EQ(visitor.codeOf(missChild.get()), 0);
    EXPECT_EQ(visitor.codeOf(miss.get()), 0);
    EXPECT_EQ(visitor.codeOf(missGrandchild.get()), 0);
}

} // namespace
} // namespace quarn::objects
