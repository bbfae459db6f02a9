/*
 * Builds small node graphs under a fresh root and checks which nodes two testers sort into a
 * VisibilitySet, and which hits an Intersector collects along a ray. Each test runs between SetUp,
 * which installs the display before creating the root, and TearDown, which drops the root before
 * destroying the display. Most nodes are placed through add, and both tester tests look through
 * the same frustum. The expected lists follow the order in which nodes were added, so reordering
 * the add calls changes the results.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/ray.h"
#include "quarn/objects/box.h"
#include "quarn/objects/node.h"
#include "quarn/objects/sphere.h"
#include "quarn/scene/intersector.h"
#include "quarn/scene/visibilityset.h"
#include "quarn/scene/visibilitytester.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::scene {
namespace {

using quarn::core::RefPtr;
using quarn::math::Frustum;
using quarn::math::Matrix;
using quarn::math::Ray;
using quarn::math::Vector;
using quarn::objects::Node;

// The recording display with plain buffers.
class BufferDisplay : public quarn::test::RecordingDisplay
{
public:
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override
    {
        return new quarn::graphics::VertexBuffer(usage);
    }
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override
    {
        return new quarn::graphics::IndexBuffer(usage);
    }
};

class SceneQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quarn::graphics::Display::setInstance(new BufferDisplay);
        m_root = new Node;
    }
    void TearDown() override
    {
        // The fixture object outlives TearDown, so without this line its reference would hold the
        // graph until after the display is gone.
        m_root = nullptr;
        quarn::graphics::Display::destroyDisplay();
    }
    // The returned pointer carries no reference; the node lives on through the parent it was added
    // to. A null visual gives a node with nothing to draw, and a null parent means the root.
    Node* add(quarn::objects::Visual* visual, const Vector& at, Node* parent = nullptr)
    {
        Node* node = new Node(visual);
        node->setTranslation(at);
        (parent ? parent : m_root.get())->addChild(node);
        return node;
    }
    // Looks down -Z from the origin, seeing x and y in -10..10, z in -1..-100.
    static Frustum frustum()
    {
        return Frustum(Matrix::IDENTITY, Matrix::orthogonalMatrix(-10, 10, 10, -10, 1, 100));
    }

    RefPtr<Node> m_root;
};

TEST_F(SceneQueryTest, VisibilitySetKeepsOrderAndClears)
{
    VisibilitySet set;
    Node a, b;
    // Clearing a set that was never filled has to work too.
    set.clear();
    set.addVisible(&a);
    set.addInvisible(&b);
    EXPECT_EQ(set.all(), (VisibilitySet::NodeList{&a, &b}));
    EXPECT_EQ(set.visible(), (VisibilitySet::NodeList{&a}));
    EXPECT_EQ(set.invisible(), (VisibilitySet::NodeList{&b}));
    set.clear();
    EXPECT_TRUE(set.all().empty() && set.visible().empty() && set.invisible().empty());
}

TEST_F(SceneQueryTest, SceneGraphTesterSortsDrawableNodesAndSkipsHiddenOnes)
{
    Node* inside = add(new quarn::objects::Box, Vector(0, 0, -20, 1));
    Node* outside = add(new quarn::objects::Box, Vector(500, 0, -20, 1));
    Node* hidden = add(new quarn::objects::Box, Vector(0, 0, -30, 1));
    hidden->setHidden(true);
    // The node sits on the frustum's side at x = 10, so the box lies partly inside, and partial
    // overlap must count as visible.
    Node* straddling = add(new quarn::objects::Box(4.0f), Vector(10, 0, -20, 1));
    // In view but without a visual, this node must appear in neither list.
    add(nullptr, Vector(0, 0, -20, 1));

    SceneGraphVisibilityTester tester(m_root.get());
    VisibilitySet set;
    tester.test(frustum(), set);
    EXPECT_EQ(set.visible(), (VisibilitySet::NodeList{inside, straddling}));
    EXPECT_EQ(set.invisible(), (VisibilitySet::NodeList{outside}));

    // A second test shows only its own result.
    inside->setTranslation(Vector(0, 500, -20, 1));
    tester.test(frustum(), set);
    EXPECT_EQ(set.visible(), (VisibilitySet::NodeList{straddling}));
    // Two invisible nodes and one visible make 3; results piling up from the first test would make
    // 6.
    EXPECT_EQ(set.all().size(), 3u);
}

TEST_F(SceneQueryTest, DummyTesterMakesEveryDrawableNodeVisibleAndVisitsUnderHiddenOnes)
{
    Node* outside = add(new quarn::objects::Box, Vector(500, 0, -20, 1));
    Node* hidden = add(new quarn::objects::Box, Vector(0, 0, -30, 1));
    hidden->setHidden(true);
    Node* child = add(new quarn::objects::Box, Vector(0, 0, 0, 1), hidden);

    DummyVisibilityTester tester(m_root.get());
    VisibilitySet set;
    tester.test(frustum(), set);
    EXPECT_EQ(set.visible(), (VisibilitySet::NodeList{outside, child}));
    EXPECT_TRUE(set.invisible().empty());
}

TEST_F(SceneQueryTest, IntersectorSortsCopiedHitsNearestFirst)
{
    RefPtr<quarn::objects::Sphere> shared = new quarn::objects::Sphere(1.0f);
    // The far node is added first, so traversal order differs from the expected order by distance.
    Node* far = add(shared.get(), Vector(0, 0, -20, 1));
    Node* near = add(shared.get(), Vector(0, 0, -5, 1));

    // The direction has length 2 and must come back with length 1. Distances are then in scene
    // units: radius 1 at z = -5 is entered at 4 and left at 6, and at z = -20 at 19 and 21, which
    // puts the near node at indexes 0 and 1 and the far one at 2 and 3.
    Intersector intersector(Ray(Vector(0, 0, 0, 1), Vector(0, 0, -2, 0)));
    EXPECT_EQ(intersector.getRay().direction.z, -1.0f);
    m_root->traverseIntersect(intersector, intersector.getRay());
    const auto& hits = intersector.intersections();
    ASSERT_EQ(hits.size(), 4u);
    // The shared visual answered twice; the first node's hits survived.
    EXPECT_EQ(hits[0].node, near);
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-4f);
    EXPECT_EQ(hits[2].node, far);
    EXPECT_NEAR(hits[2].distance, 19.0f, 1e-4f);
    ASSERT_NE(intersector.nearestIntersection(), nullptr);
    EXPECT_EQ(intersector.nearestIntersection()->node, near);
}

TEST_F(SceneQueryTest, IntersectorFindsNothingForMissesAndZeroDirections)
{
    add(new quarn::objects::Sphere(1.0f), Vector(0, 0, -5, 1));
    Intersector miss(Ray(Vector(0, 0, 0, 1), Vector(1, 0, 0, 0)));
    m_root->traverseIntersect(miss, miss.getRay());
    EXPECT_EQ(miss.nearestIntersection(), nullptr);

    // The origin is the sphere's centre, so any real direction would hit; a zero direction must
    // give no hits.
    Intersector zero(Ray(Vector(0, 0, -5, 1), Vector(0, 0, 0, 0)));
    m_root->traverseIntersect(zero, zero.getRay());
    EXPECT_TRUE(zero.intersections().empty());
}

} // namespace
} // namespace quarn::scene
