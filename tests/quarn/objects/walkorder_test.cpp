#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/node.h"
#include "quarn/objects/walkorder.h"
#include "tests/quarn/objects/scenefixtures.h"

namespace quarn::objects {
namespace {

using quarn::math::Frustum;
using quarn::math::Vector;
using test::FixedVisual;

Frustum frontView()
{
    CameraRefPtr camera = new Camera;
    return camera->getFrustum();
}

Node* add(Node* parent, const std::string& name, Node* node)
{
    parent->addChild(node);
    node->setName(name);
    return node;
}

// A ball of radius 1 at the position; z = -20 lies inside the front view,
// z = 50 outside and z = -1 across its near plane.
Node* ball(Node* parent, const std::string& name, const Vector& position)
{
    Node* node = add(parent, name, new Node(new FixedVisual(Vector(), 1.0f)));
    node->setTranslation(position);
    return node;
}

// Names, codes, kinds and hidden flags of the nodes in the order they came:
// nodes that die between walks are still told apart.
class NameVisitor : public Visitor
{
public:
    void visitNode(Node* node, int code) override { record(node, code, 'n'); }
    void visitLight(Light* light, int code) override { record(light, code, 'l'); }
    void visitCamera(Camera* camera, int code) override { record(camera, code, 'c'); }

    std::vector<std::string> seen;
    // Called after each visit: a test changes the tree from here.
    std::function<void(Node*)> onVisit;

private:
    void record(Node* node, int code, char kind)
    {
        seen.push_back(node->getName() + ":" + std::to_string(code) + kind + (node->isHidden() ? "h" : ""));
        if (onVisit)
            onVisit(node);
    }
};

// The culling walk written out recursively on the nodes' own child lists:
// what the walk in order must reproduce.
void referenceCull(Node& node, Visitor& visitor, const Frustum& frustum)
{
    const int code = Node::cullTest(node.getCullStrategy(), node, frustum);
    if (code == Frustum::CLASSIFICATION_OUTSIDE) {
        node.traverse(visitor, code);
        return;
    }
    node.accept(visitor, code);
    for (const NodeRefPtr& child : node.getChildren()) {
        if (code != Frustum::CLASSIFICATION_INTERSECTING)
            child->traverse(visitor, code);
        else if (typeid(*child) == typeid(Node))
            referenceCull(*child, visitor, frustum);
        else
            child->traverseCull(visitor, frustum);
    }
}

Node* named(Node* root, const std::string& name)
{
    return root->findChild(name);
}

// Groups inside, outside and across the view, a light and a camera among
// them, a light with children of its own.
NodeRefPtr makeScene()
{
    NodeRefPtr root = new Node;
    root->setName("root");
    Node* in = add(root.get(), "in", new Node);
    ball(in, "in1", Vector(0, 0, -20));
    Node* in2 = ball(in, "in2", Vector(2, 0, -25));
    ball(in2, "in2a", Vector(2, 1, -25));
    ball(root.get(), "across", Vector(0, 0, -1));
    Node* out = add(root.get(), "out", new Node);
    ball(out, "out1", Vector(0, 0, 50));
    ball(out, "out2", Vector(0, 3, 60));
    Node* mixed = add(root.get(), "mixed", new Node);
    ball(mixed, "mixedIn", Vector(-2, 0, -30));
    Node* mixedOut = ball(mixed, "mixedOut", Vector(0, 0, 40));
    ball(mixedOut, "mixedOutChild", Vector(0, 0, 41));
    Node* light = add(mixed, "light", new Light);
    ball(light, "lit", Vector(0, 0, -15));
    Node* litGroup = add(light, "litGroup", new Node);
    ball(litGroup, "litFar", Vector(0, 0, 70));
    add(in, "camera", new Camera);
    return root;
}

struct Change
{
    const char* name;
    std::function<void(Node*)> apply;
};

TEST(WalkOrder, CullingGivesTheRecursiveWalksVisitsAfterEachChangeBetweenWalks)
{
    const Change changes[] = {
        {"nothing", [](Node*) {}},
        {"a child added deep inside", [](Node* r) { ball(named(r, "in2a"), "new", Vector(0, 0, -22)); }},
        {"a subtree removed and destroyed", [](Node* r) { r->removeChild(named(r, "in")); }},
        {"a node moved to another parent", [](Node* r) { named(r, "mixed")->addChild(named(r, "out1")); }},
        {"a node moved out of the view", [](Node* r) { named(r, "mixedIn")->setTranslationXYZ(0, 0, 80); }},
        {"a visual grown across the view",
         [](Node* r) {
             static_cast<FixedVisual*>(named(r, "out2")->getVisual())->setBounds(Vector(), 65.0f);
         }},
        {"a node that is never culled", [](Node* r) { named(r, "out")->setCullStrategy(Node::CULL_NEVER); }},
        {"a hidden subtree", [](Node* r) { named(r, "mixed")->hide(true, true); }},
        {"a child added below the light's child",
         [](Node* r) { ball(named(r, "litGroup"), "litNew", Vector()); }},
        {"the light removed", [](Node* r) { named(r, "mixed")->removeChild(named(r, "light")); }},
        {"a light added to a plain group",
         [](Node* r) { ball(add(named(r, "mixed"), "light2", new Light), "l2", {}); }},
        {"every child removed and one added",
         [](Node* r) {
             r->removeAllChildren();
             ball(r, "alone", Vector(0, 0, -20));
         }},
    };
    const Frustum frustum = frontView();
    NodeRefPtr root = makeScene();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(root.get());
        NameVisitor expected;
        referenceCull(*root, expected, frustum);
        // The walk right after a change and the one after that, once the
        // order has caught up with the hierarchy.
        for (int walk = 0; walk < 2; ++walk) {
            NameVisitor walked;
            root->traverseCull(walked, frustum);
            EXPECT_EQ(walked.seen, expected.seen) << "walk " << walk;
        }
    }
}

// A node that answers its own sphere: its parent must still ask it.
class OwnSphereNode : public Node
{
public:
    float getBoundingSphere(Vector& center) override
    {
        center = Vector(0, 1, -40);
        return 3.0f;
    }
    Node* clone() const override { return new OwnSphereNode(*this); }
};

std::uint32_t bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

void expectSameVector(const Vector& a, const Vector& b, const std::string& what)
{
    EXPECT_EQ(bits(a.x), bits(b.x)) << what;
    EXPECT_EQ(bits(a.y), bits(b.y)) << what;
    EXPECT_EQ(bits(a.z), bits(b.z)) << what;
    EXPECT_EQ(bits(a.w), bits(b.w)) << what;
}

// Two trees of the same shape: the dirty bits of each pair of nodes, then
// their bounds, bit for bit.
void expectSameState(Node& walked, Node& reference)
{
    const std::string name = walked.getName();
    EXPECT_EQ(walked.getDirtyFlags(), reference.getDirtyFlags()) << name;
    ASSERT_EQ(walked.getChildren().size(), reference.getChildren().size()) << name;
    for (std::size_t i = 0; i < walked.getChildren().size(); ++i)
        expectSameState(*walked.getChildren()[i], *reference.getChildren()[i]);
    Vector walkedCenter, referenceCenter, walkedMin, walkedMax, referenceMin, referenceMax;
    EXPECT_EQ(bits(walked.getBoundingSphere(walkedCenter)),
              bits(reference.getBoundingSphere(referenceCenter)))
        << name;
    expectSameVector(walkedCenter, referenceCenter, name + " centre");
    walked.getBoundingBox(walkedMin, walkedMax);
    reference.getBoundingBox(referenceMin, referenceMax);
    expectSameVector(walkedMin, referenceMin, name + " minimum");
    expectSameVector(walkedMax, referenceMax, name + " maximum");
}

// The walk in order brings stale bounds up to date children first, through
// the order; the recursive walk through each node's reading of its sphere.
// Both must leave the same bounds and bits and give the same visits.
TEST(WalkOrder, BoundsBroughtUpToDateByTheWalkMatchTheNodesOwnUpdate)
{
    const Change changes[] = {
        {"nothing, every bound stale", [](Node*) {}},
        {"a leaf moved deep inside", [](Node* r) { named(r, "in2a")->setTranslationXYZ(3, 1, -26); }},
        {"leaves moved in several branches",
         [](Node* r) {
             named(r, "in1")->setTranslationXYZ(0, 2, -21);
             named(r, "out2")->setTranslationXYZ(0, 3, -60);
             named(r, "mixedOutChild")->setTranslationXYZ(1, 0, 41);
         }},
        {"a group scaled", [](Node* r) { named(r, "mixed")->setScaleXYZ(2, 1, 0.5f); }},
        {"a visual grown",
         [](Node* r) {
             static_cast<FixedVisual*>(named(r, "in1")->getVisual())->setBounds(Vector(0, 0, 1), 4.0f);
         }},
        {"the box read before the sphere after a move",
         [](Node* r) {
             named(r, "mixedIn")->setTranslationXYZ(-2, 1, -30);
             Vector minimum, maximum;
             named(r, "mixed")->getBoundingBox(minimum, maximum);
         }},
        {"a leaf below the light's child moved",
         [](Node* r) { named(r, "litFar")->setTranslationXYZ(0, 0, -70); }},
        {"a sibling of a node with its own sphere moved",
         [](Node* r) { named(r, "out1")->setTranslationXYZ(0, 0, -50); }},
        {"a group that is tested by its box only",
         [](Node* r) {
             named(r, "in")->setCullStrategy(Node::CULL_BOUNDING_BOX);
             named(r, "in2")->setTranslationXYZ(2, 0, -24);
         }},
    };
    const Frustum frustum = frontView();
    NodeRefPtr root = makeScene();
    add(named(root.get(), "out"), "own", new OwnSphereNode);
    NodeRefPtr twin = root->clone();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(root.get());
        change.apply(twin.get());
        NameVisitor walked, expected;
        root->traverseCull(walked, frustum);
        referenceCull(*twin, expected, frustum);
        EXPECT_EQ(walked.seen, expected.seen);
        expectSameState(*root, *twin);
    }
}

TEST(WalkOrder, OrderListsTheSubtreeDepthFirstAndMarksPlainNodes)
{
    NodeRefPtr root = makeScene();
    const WalkOrder order(*root);
    const std::vector<WalkOrder::Entry>& entries = order.getEntries();
    std::vector<std::string> names;
    for (const WalkOrder::Entry& entry : entries)
        names.push_back(entry.node->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"root", "in", "in1", "in2", "in2a", "camera", "across", "out",
                                               "out1", "out2", "mixed", "mixedIn", "mixedOut",
                                               "mixedOutChild", "light", "lit", "litGroup", "litFar"}));
    auto at = [&](const char* name) {
        for (const WalkOrder::Entry& entry : entries)
            if (entry.node->getName() == name)
                return entry;
        return WalkOrder::Entry{};
    };
    EXPECT_EQ(at("in2").end, 5u);
    EXPECT_EQ(at("root").end, entries.size());
    EXPECT_EQ(at("out").flags, WalkOrder::PLAIN | WalkOrder::PLAIN_SUBTREE);
    // A camera below: the group is plain, its subtree is not.
    EXPECT_EQ(at("in").flags, WalkOrder::PLAIN);
    EXPECT_EQ(at("camera").flags, 0u);
    EXPECT_EQ(at("light").flags, 0u);
    EXPECT_EQ(at("mixed").flags, WalkOrder::PLAIN);
    EXPECT_FALSE(order.isStale());
}

// Changes a visitor makes in the middle of a walk: each node still reached
// is reached once, nodes removed before they are reached are not, nodes
// added below a node not yet finished are.
TEST(WalkOrder, HierarchyChangedByTheVisitorDuringTheWalk)
{
    struct Case
    {
        const char* name;
        const char* at;
        std::function<void(Node*)> change;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"the visited node's children removed",
         "A",
         [](Node* r) { named(r, "A")->removeAllChildren(); },
         {"R", "A", "B", "b1", "b2", "C"}},
        {"a child added to the visited node",
         "A",
         [](Node* r) { ball(named(r, "A"), "a3", Vector(0, 0, -20)); },
         {"R", "A", "a1", "a2", "a3", "B", "b1", "b2", "C"}},
        {"a branch not yet reached removed",
         "a1",
         [](Node* r) { r->removeChild(named(r, "B")); },
         {"R", "A", "a1", "a2", "C"}},
        {"a branch already walked removed",
         "b1",
         [](Node* r) { r->removeChild(named(r, "A")); },
         {"R", "A", "a1", "a2", "B", "b1", "b2", "C"}},
        {"the visited node detached, held elsewhere",
         "B",
         [](Node* r) { r->removeChild(named(r, "B")); },
         {"R", "A", "a1", "a2", "B", "b1", "b2", "C"}},
        {"a sibling appended to the root",
         "b2",
         [](Node* r) { ball(r, "D", Vector(0, 0, -20)); },
         {"R", "A", "a1", "a2", "B", "b1", "b2", "C", "D"}},
        {"a branch not yet reached removed, then the root walked again inside the walk",
         "a2",
         [](Node* r) {
             r->removeChild(named(r, "C"));
             NameVisitor nested;
             r->traverseCull(nested, frontView());
             ASSERT_FALSE(nested.seen.empty());
             EXPECT_EQ(nested.seen.front().substr(0, 2), "R:");
             for (const std::string& seen : nested.seen)
                 EXPECT_NE(seen.substr(0, 2), "C:");
         },
         {"R", "A", "a1", "a2", "B", "b1", "b2"}},
    };
    const Frustum frustum = frontView();
    // The same changes with the root wholly inside (one pass over the
    // order) and with the root across the view (each child tested), in a
    // walk on the order and in one on the nodes (the hierarchy changed
    // since the walk before).
    for (bool onNodes : {false, true})
        for (bool across : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (across ? ", root across the view" : ", root inside") +
                             (onNodes ? ", on the nodes" : ", on the order"));
                NodeRefPtr root = new Node;
                root->setName("R");
                Node* a = ball(root.get(), "A", Vector(0, 0, -20));
                ball(a, "a1", Vector(1, 0, -20));
                ball(a, "a2", Vector(-1, 0, -20));
                Node* b = ball(root.get(), "B", Vector(0, 1, -20));
                ball(b, "b1", Vector(0, 2, -20));
                ball(b, "b2", Vector(0, 3, -20));
                ball(root.get(), "C", Vector(0, -1, -20));
                NodeRefPtr keepA = a, keepB = b;
                if (across)
                    ball(root.get(), "S", Vector(0, 0, -1));
                NameVisitor warmUp;
                root->traverseCull(warmUp, frustum);
                if (onNodes) {
                    NodeRefPtr passing = new Node;
                    root->addChild(passing.get());
                    root->removeChild(passing.get());
                }

                NameVisitor visitor;
                bool changed = false;
                visitor.onVisit = [&](Node* node) {
                    if (!changed && node->getName() == c.at) {
                        changed = true;
                        c.change(root.get());
                    }
                };
                root->traverseCull(visitor, frustum);
                std::vector<std::string> names;
                for (const std::string& seen : visitor.seen)
                    names.push_back(seen.substr(0, seen.find(':')));
                // S comes after the first children, before anything appended.
                std::vector<std::string> expected = c.order;
                if (across)
                    expected.insert(std::find(expected.begin(), expected.end(), "D"), "S");
                EXPECT_EQ(names, expected);
            }
        }
}

} // namespace
} // namespace quarn::objects
