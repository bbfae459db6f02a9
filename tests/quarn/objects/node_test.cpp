/*
 * Checks the scene graph node: cached transforms and bounds, change announcements, the child list,
 * updates, copies and the text dump. A change marks the caches that it makes stale, downwards for
 * world transforms and upwards for bounds, and the getters recompute them and clear the marks when
 * read. Tests of these marks therefore read everything first, so that a mark seen later comes from
 * the change under test. Parents hold their children by counted references, so the plain pointers
 * returned by createChild stay valid as long as the parent keeps the child.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/core/controller.h"
#include "quarn/core/exception.h"
#include "quarn/objects/node.h"
#include "tests/quarn/objects/scenefixtures.h"

namespace quarn::objects {
namespace {

using quarn::core::Any;
using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;
using test::Announcement;
using test::FixedVisual;
using test::PropertyRecorder;

// The tolerance is absolute and applies to each axis separately; w is not compared.
void expectVector(const Vector& actual, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

// Brings every cache of the subtree up to date, so all bits are clear.
void refresh(Node& node)
{
    // Each getter recomputes what is stale and clears the marks as a side effect, which is why the
    // results are dropped. The node is done before its children, whose world values build on its
    // own.
    node.matrixAbsolute();
    node.scaleAbsolute();
    Vector c, a, b;
    node.getBoundingSphere(c);
    node.getBoundingBox(a, b);
    for (const NodeRefPtr& child : node.getChildren())
        refresh(*child);
}

// root -> parent -> {node -> child, sibling}
struct Family
{
    NodeRefPtr root = new Node;
    NodeRefPtr parent = new Node;
    NodeRefPtr node = new Node;
    NodeRefPtr child = new Node;
    NodeRefPtr sibling = new Node;
    quarn::core::RefPtr<FixedVisual> visual = new FixedVisual(Vector(), 1.0f);

    // Adding children and setting the visual mark nodes as stale, so the refresh has to come last;
    // otherwise each case would start with marks left over from the set-up. The sibling serves as
    // a control, as changes to the node must not reach it.
    Family()
    {
        root->addChild(parent.get());
        parent->addChild(node.get());
        parent->addChild(sibling.get());
        node->addChild(child.get());
        node->setVisual(visual.get());
        refresh(*root);
    }
};

// One row of the table: a label for failure messages, the change to make, and the exact flags
// expected on each node afterwards.
struct DirtyCase
{
    const char* change;
    std::function<void(Family&)> apply;
    // The table fills these by position, so mind the order: the changed node comes first, then its
    // child, and only then the parent and the root.
    std::uint32_t node, child, parent, root, sibling;
};

TEST(NodeDirtyBits, EachChangeMarksTheNodeItsDescendantsAndItsAncestorsOnly)
{
    NodeRefPtr extra = new Node;
    // Ancestors get 0x18 alone, since a change below them alters only their bounds. The moved node
    // gets 0x1b, its child 0x1a: 0x01 is absent there because the child's own local transform did
    // not change. A scale change adds 0x04, giving 0x1f and 0x1e. Setting an equal value marks
    // nothing. A removed child gets 0x1e, because everything it inherited from its parent has to
    // be worked out again.
    const std::vector<DirtyCase> cases = {
        {"translation", [](Family& f) { f.node->setTranslationXYZ(1, 2, 3); }, 0x1b, 0x1a, 0x18, 0x18, 0},
        {"same translation", [](Family& f) { f.node->setTranslationXYZ(0, 0, 0); }, 0, 0, 0, 0, 0},
        {"scale", [](Family& f) { f.node->setScaleXYZ(2, 1, 1); }, 0x1f, 0x1e, 0x18, 0x18, 0},
        {"same scale", [](Family& f) { f.node->setScaleXYZ(1, 1, 1); }, 0, 0, 0, 0, 0},
        {"rotation", [](Family& f) { f.node->setRotationXYZW(0, 1, 0, 0); }, 0x1b, 0x1a, 0x18, 0x18, 0},
        {"same rotation", [](Family& f) { f.node->setRotationXYZW(0, 0, 0, 1); }, 0, 0, 0, 0, 0},
        {"multiplied rotation", [](Family& f) { f.node->multiplyRotation(Quaternion(Vector::AXIS_Y, 1.0f)); },
         0x1b, 0x1a, 0x18, 0x18, 0},
        {"visual", [](Family& f) { f.node->setVisual(nullptr); }, 0x18, 0, 0x18, 0x18, 0},
        {"same visual", [](Family& f) { f.node->setVisual(f.visual.get()); }, 0, 0, 0, 0, 0},
        {"geometry change", [](Family& f) { f.visual->setBounds(Vector(1, 0, 0), 2.0f); }, 0x18, 0, 0x18, 0x18, 0},
        {"child removed", [](Family& f) { f.node->removeChild(f.child.get()); }, 0x18, 0x1e, 0x18, 0x18, 0},
        {"flags and strategies",
         [](Family& f) {
             // The recursive calls change the child as well, yet no node is marked: none of these
             // settings enters a matrix or a bound.
             f.node->hide(true, true);
             f.node->lock(true, true);
             f.node->setCullStrategy(Node::CULL_NEVER);
             f.node->setShadowMode(Node::SHADOW_CASTER);
         },
         0, 0, 0, 0, 0},
    };
    for (const DirtyCase& c : cases) {
        // A new family for each case, so that one change leaves no marks or moved nodes for the
        // next.
        Family f;
        ASSERT_EQ(f.node->getDirtyFlags(), 0u);
        c.apply(f);
        EXPECT_EQ(f.node->getDirtyFlags(), c.node) << c.change;
        EXPECT_EQ(f.child->getDirtyFlags(), c.child) << c.change;
        EXPECT_EQ(f.parent->getDirtyFlags(), c.parent) << c.change;
        EXPECT_EQ(f.root->getDirtyFlags(), c.root) << c.change;
        EXPECT_EQ(f.sibling->getDirtyFlags(), c.sibling) << c.change;
    }
}

TEST(NodeDirtyBits, AnAddedChildAndItsSubtreeRecomputeTheirWorldCaches)
{
    Family f;
    NodeRefPtr grandchild = new Node;
    NodeRefPtr added = new Node;
    added->addChild(grandchild.get());
    // Clears the marks left from building this small tree, so that the 0x1e on both of its nodes
    // comes from the addition below. 0x01 is not among them, as their local transforms stay as
    // they are.
    refresh(*added);
    f.node->addChild(added.get());
    EXPECT_EQ(added->getDirtyFlags(), 0x1eu);
    EXPECT_EQ(grandchild->getDirtyFlags(), 0x1eu);
    // The new parent and its ancestors keep their transforms and only have their bounds to
    // recompute.
    EXPECT_EQ(f.node->getDirtyFlags(), 0x18u);
    EXPECT_EQ(f.root->getDirtyFlags(), 0x18u);
    EXPECT_EQ(f.sibling->getDirtyFlags(), 0u);
}

TEST(NodeDirtyBits, AMoveDeepInATreeReachesEveryDescendantEvenWhenSomeWereStaleAlready)
{
    Family f;
    f.child->setTranslationXYZ(0, 1, 0); // the child is stale, the node is not
    // The mark has to pass through the node, which is still clean, down to a child that is stale
    // already. Reading the child must then bring its ancestors up to date first: x = 5 comes from
    // the parent, y = 1 from the child itself.
    f.parent->setTranslationXYZ(5, 0, 0);
    expectVector(f.child->translationAbsolute(), 5, 1, 0);
    // The child was just read and is clean, so it has to be marked again. The sibling has not been
    // read since the parent moved and is still stale; it must pick up both moves, x = 5 and z = 7.
    f.root->setTranslationXYZ(0, 0, 7);
    expectVector(f.child->translationAbsolute(), 5, 1, 7);
    expectVector(f.sibling->translationAbsolute(), 5, 0, 7);
}

TEST(NodeTransform, LocalMatrixIsTranslationTimesRotationTimesScale)
{
    NodeRefPtr node = new Node;
    node->setTranslationXYZ(1, 2, 3);
    node->setRotationAxisAngle(Vector::AXIS_Z, 0.5f);
    node->setScaleXYZ(2, 3, 4);
    // The order of the factors matters. With a turn about z and different scales on x and y,
    // swapping any two of them would give another matrix.
    const Matrix expected = Matrix::translationMatrix(1, 2, 3) * Quaternion(Vector::AXIS_Z, 0.5f).matrix() *
                            Matrix::scaleMatrix(2, 3, 4);
    const Matrix& m = node->matrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.elements[i], expected.elements[i], 1e-5f) << i;
    EXPECT_EQ(node->getDirtyFlags() & Node::DIRTY_MATRIX, 0u);
}

TEST(NodeTransform, WorldValuesComposeWithTheParent)
{
    NodeRefPtr parent = new Node;
    NodeRefPtr child = new Node;
    parent->addChild(child.get());
    parent->setTranslationXYZ(10, 0, 0);
    parent->setRotationAxisAngle(Vector::AXIS_Y, 1.0f);
    parent->setScaleXYZ(2, 2, 2);
    child->setTranslationXYZ(0, 0, 1);
    child->setScaleXYZ(1, 3, -1);
    child->setRotationAxisAngle(Vector::AXIS_X, 0.25f);

    // The local position goes through the parent's whole matrix: (0, 0, 1) is scaled to length 2,
    // turned about y and shifted by 10 along x.
    const Vector expected = parent->matrix().multiply3(Vector(0, 0, 1));
    expectVector(child->translationAbsolute(), expected.x, expected.y, expected.z);
    // Scales multiply axis by axis and keep their sign: 2 * 1, 2 * 3 and 2 * -1.
    expectVector(child->scaleAbsolute(), 2, 6, -2);
    const Quaternion r = child->rotationAbsolute();
    // In quaternion products the child's rotation comes first and the parent's second. The two
    // axes differ, so the swapped product would be another rotation.
    const Quaternion e = Quaternion(Vector::AXIS_X, 0.25f) * Quaternion(Vector::AXIS_Y, 1.0f);
    EXPECT_NEAR(r.x, e.x, 1e-6f);
    EXPECT_NEAR(r.y, e.y, 1e-6f);
    EXPECT_NEAR(r.z, e.z, 1e-6f);
    EXPECT_NEAR(r.w, e.w, 1e-6f);
}

TEST(NodeTransform, NonUnitScaleFollowsTheScale)
{
    NodeRefPtr node = new Node;
    EXPECT_FALSE(node->hasNonUnitScale());
    // A mirroring scale of -1 counts as non-unit although its size is 1. The answer must also
    // return to false once the scale is back at 1.
    node->setScaleXYZ(-1, 1, 1);
    EXPECT_TRUE(node->hasNonUnitScale());
    EXPECT_FLOAT_EQ(node->matrix().elements[0], -1.0f);
    node->setScaleXYZ(1, 1, 1);
    EXPECT_FALSE(node->hasNonUnitScale());
    EXPECT_FLOAT_EQ(node->matrix().elements[0], 1.0f);
}

TEST(NodeAnnouncements, TransformSettersAnnounceLocalThenWorldValues)
{
    std::vector<Announcement> log;
    PropertyRecorder recorder(log, "node");
    NodeRefPtr parent = new Node;
    NodeRefPtr node = new Node;
    parent->addChild(node.get());
    parent->setTranslationXYZ(1, 0, 0);
    parent->setRotationAxisAngle(Vector::AXIS_Y, 1.5707964f);
    node->setTranslationXYZ(0, 0, 1);
    node->setScaleXYZ(2, 2, 2);

    // Listening starts after the set-up, so the log holds nothing but the changes made below.
    recorder.listenTo(*node, {"translation", "translationAbsolute", "scale", "scaleAbsolute", "rotation",
                              "rotationAbsolute"});
    // Read before the move, to have something to compare with the old world value in the
    // announcement.
    const Vector oldWorld = node->translationAbsolute();
    node->setTranslationXYZ(0, 0, 3);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "translation");
    expectVector(*log[0].oldValue.get<Vector>(), 0, 0, 1);
    expectVector(*log[0].newValue.get<Vector>(), 0, 0, 3);
    EXPECT_EQ(log[1].name, "translationAbsolute");
    const Vector before = *log[1].oldValue.get<Vector>();
    const Vector after = *log[1].newValue.get<Vector>();
    expectVector(before, oldWorld.x, oldWorld.y, oldWorld.z);
    // The move of 2 along the local z, turned by the parent's rotation.
    const Vector move = parent->matrixAbsolute().multiply333(Vector(0, 0, 2));
    // Only the difference of two positions is compared, so the parent's translation must stay out
    // of it; multiply333 applies just the rotation and scale part.
    expectVector(after - before, move.x, move.y, move.z);
    // The move should be about 2 long. Without this check, two zero vectors would also pass the
    // comparison above.
    EXPECT_GT((after - before).length(), 1.9f);

    log.clear();
    node->setScaleXYZ(1, 2, 3);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "scale");
    expectVector(*log[0].oldValue.get<Vector>(), 2, 2, 2);
    EXPECT_EQ(log[1].name, "scaleAbsolute");
    // The parent's scale is 1, so the world scale equals the local one.
    expectVector(*log[1].newValue.get<Vector>(), 1, 2, 3);

    log.clear();
    // A half turn about z: w goes from 1 to 0 and z from 0 to 1, which is why the old w and the
    // new z are checked.
    node->setRotationXYZW(0, 0, 1, 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "rotation");
    EXPECT_EQ(log[0].oldValue.get<Quaternion>()->w, 1.0f);
    EXPECT_EQ(log[0].newValue.get<Quaternion>()->z, 1.0f);
    EXPECT_EQ(log[1].name, "rotationAbsolute");
    ASSERT_NE(log[1].newValue.get<Quaternion>(), nullptr);

    log.clear();
    // Repeats the values that are already set. An equal value must stay silent, just as it marks
    // no cache.
    node->setTranslationXYZ(0, 0, 3);
    node->setScaleXYZ(1, 2, 3);
    node->setRotationXYZW(0, 0, 1, 0);
    EXPECT_TRUE(log.empty());
}

TEST(NodeAnnouncements, ReparentingAnnouncesTheRemovalBeforeTheAddition)
{
    std::vector<Announcement> log;
    // Both recorders write to the same log, so its order shows which parent announced first.
    PropertyRecorder oldEar(log, "old"), newEar(log, "new");
    NodeRefPtr oldParent = new Node;
    NodeRefPtr newParent = new Node;
    NodeRefPtr node = new Node;
    oldParent->addChild(node.get());
    // Clears the marks from the set-up, so that the bounds mark checked at the end can be put down
    // to the removal.
    refresh(*oldParent);

    oldEar.listenTo(*oldParent, {"children"});
    newEar.listenTo(*newParent, {"children"});
    newParent->addChild(node.get());

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].listener, "old");
    EXPECT_TRUE(log[0].newValue.empty());
    // The two announcements carry different types: the removal holds a NodeRefPtr, the addition a
    // plain Node*. A listener has to ask for the right one in each case.
    ASSERT_NE(log[0].oldValue.get<NodeRefPtr>(), nullptr);
    EXPECT_EQ(log[0].oldValue.get<NodeRefPtr>()->get(), node.get());
    EXPECT_EQ(log[1].listener, "new");
    EXPECT_TRUE(log[1].oldValue.empty());
    EXPECT_EQ(*log[1].newValue.get<Node*>(), node.get());
    EXPECT_TRUE(oldParent->getChildren().empty());
    EXPECT_EQ(oldParent->getDirtyFlags() & Node::DIRTY_BOUNDS, Node::DIRTY_BOUNDS);
    EXPECT_EQ(node->getParent(), newParent.get());
}

TEST(NodeAnnouncements, VisualChangesAnnounceBothVisuals)
{
    std::vector<Announcement> log;
    PropertyRecorder recorder(log, "node");
    NodeRefPtr node = new Node;
    VisualRefPtr first = new FixedVisual(Vector(), 1.0f);
    VisualRefPtr second = new FixedVisual(Vector(), 2.0f);
    node->setVisual(first.get());
    recorder.listenTo(*node, {"visual"});
    node->setVisual(second.get());
    // Setting the same visual again must neither announce anything nor subscribe a second time,
    // hence one log entry and one listener.
    node->setVisual(second.get());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(*log[0].oldValue.get<Visual*>(), first.get());
    EXPECT_EQ(*log[0].newValue.get<Visual*>(), second.get());
    // The node has to stop listening to the visual it drops, or later changes to that visual would
    // still mark the node's bounds. The recorder listens to the node, so it does not count here.
    EXPECT_EQ(first->getListenerCount(), 0u);
    EXPECT_EQ(second->getListenerCount(), 1u);
}

TEST(NodeHierarchy, AddingTheNodeOrAnAncestorAsChildFailsAndChangesNothing)
{
    NodeRefPtr root = new Node;
    NodeRefPtr middle = new Node;
    NodeRefPtr leaf = new Node;
    root->addChild(middle.get());
    middle->addChild(leaf.get());

    // Covers the node itself, its grandparent and its direct parent. The test for a cycle has to
    // come before the new child is taken from its old parent; otherwise middle would have lost
    // root by the time the call fails.
    EXPECT_THROW(middle->addChild(middle.get()), quarn::core::Exception);
    EXPECT_THROW(leaf->addChild(root.get()), quarn::core::Exception);
    EXPECT_THROW(leaf->addChild(middle.get()), quarn::core::Exception);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(middle->getParent(), root.get());
    EXPECT_TRUE(leaf->getChildren().empty());
    ASSERT_EQ(middle->getChildren().size(), 1u);
    test::RecordingVisitor visitor;
    root->traverse(visitor, 1);
    // Three visits for three nodes. With a cycle in the tree, this walk could go round without
    // end.
    EXPECT_EQ(visitor.visits.size(), 3u);
}

TEST(NodeHierarchy, ChildrenAreUniqueAndRemovalOfStrangersIsIgnored)
{
    NodeRefPtr parent = new Node;
    NodeRefPtr child = new Node;
    NodeRefPtr stranger = new Node;
    parent->addChild(nullptr);
    parent->addChild(child.get());
    parent->addChild(child.get());
    EXPECT_EQ(parent->getChildren().size(), 1u);
    parent->removeChild(stranger.get());
    parent->removeChild(nullptr);
    EXPECT_EQ(parent->getChildren().size(), 1u);
    // One reference is the local pointer, the other the parent's. Adding the child twice must not
    // take a third, or it would outlive its removal.
    EXPECT_EQ(child->getReferenceCount(), 2);
    parent->removeAllChildren();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1);
}

TEST(NodeHierarchy, ReleasingTheParentDetachesChildrenOthersHold)
{
    NodeRefPtr child = new Node;
    quarn::core::WeakPtr<Node> weakParent;
    {
        NodeRefPtr parent = new Node;
        weakParent = parent.get();
        parent->addChild(child.get());
    }
    // The weak pointer shows that the parent is really gone. The child lives on through its own
    // reference, so its link to the parent has to be cleared or it would dangle.
    EXPECT_EQ(weakParent.get(), nullptr);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST(NodeHierarchy, LookupsSearchDepthFirstAndSkipTheNodeItself)
{
    NodeRefPtr root = new Node;
    root->setName("");
    Node* a = Node::createChild("a", root.get(), nullptr);
    Node* deep = Node::createChild("", a, nullptr);
    Node* b = Node::createChild("", root.get(), nullptr);
    Node::createChild("x", deep, nullptr);
    // The search goes down through a before it turns to b, so it meets deep first; a search level
    // by level would come to b first.
    EXPECT_EQ(root->findChild(""), deep);
    EXPECT_EQ(root->findChild("x")->getParent(), deep);
    EXPECT_EQ(root->findChild("missing"), nullptr);
    EXPECT_EQ(root->findChildById(b->getId()), b);
    // The lookup covers descendants only, so the root's own id gives null even though the node
    // exists.
    EXPECT_EQ(root->findChildById(root->getId()), nullptr);
    EXPECT_EQ(a->getName(), "a");
}

TEST(NodeHierarchy, HideAndLockReachTheSubtreeOnlyWhenRecursive)
{
    NodeRefPtr parent = new Node;
    Node* child = Node::createChild("c", parent.get(), nullptr);
    parent->hide(true, false);
    EXPECT_TRUE(parent->isHidden());
    EXPECT_FALSE(child->isHidden());
    parent->hide(true, true);
    EXPECT_TRUE(child->isHidden());
    parent->lock(true, true);
    EXPECT_TRUE(child->isLocked());
    // Unlocking without recursion leaves the child locked: the state is stored in each node and
    // not derived from the parent.
    parent->lock(false, false);
    EXPECT_TRUE(child->isLocked());
    EXPECT_FALSE(parent->isLocked());
}

// Logs its evaluation and may run an action on its node.
class ScriptController : public quarn::core::Controller
{
public:
    // The log is kept by reference and has to outlive the controller, so the tests declare it
    // before the nodes that own controllers.
    ScriptController(std::vector<std::string>& log, std::string label, std::function<void()> action = {})
        : m_log(log), m_label(std::move(label)), m_action(std::move(action))
    {
    }
    void evaluate(double, double) override
    {
        // Logged before the action runs, so the entry is there whatever the action does to the
        // node.
        m_log.push_back(m_label);
        if (m_action)
            m_action();
    }
    // The added apostrophe tells a copy from its original in the log. The action is left behind,
    // since its captures refer to the original's nodes.
    quarn::core::Controller* clone() const override { return new ScriptController(m_log, m_label + "'"); }

private:
    std::vector<std::string>& m_log;
    std::string m_label;
    std::function<void()> m_action;
};

TEST(NodeUpdate, OwnControllersFirstThenChildrenFromLastToFirst)
{
    std::vector<std::string> log;
    NodeRefPtr parent = new Node;
    Node* first = Node::createChild("first", parent.get(), nullptr);
    Node* second = Node::createChild("second", parent.get(), nullptr);
    parent->addController(new ScriptController(log, "parent"));
    first->addController(new ScriptController(log, "first"));
    second->addController(new ScriptController(log, "second"));
    parent->update(1.0, 0.1);
    // The parent's own controller runs before any child's, and the child added last goes before
    // the one added first.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "second", "first"}));
}

TEST(NodeUpdate, ControllersMayRemoveTheirNodeOrASibling)
{
    std::vector<std::string> log;
    NodeRefPtr parent = new Node;
    Node* first = Node::createChild("first", parent.get(), nullptr);
    Node* second = Node::createChild("second", parent.get(), nullptr);
    Node* third = Node::createChild("third", parent.get(), nullptr);
    first->addController(new ScriptController(log, "first"));
    second->addController(new ScriptController(log, "second"));
    // The last child goes first: it removes itself and its next sibling.
    third->addController(new ScriptController(log, "third", [&] {
        // The lambda belongs to a controller of the node being removed here, and the next line
        // still reads its captures. The update therefore has to keep the node alive until its
        // controllers are done.
        parent->removeChild(third);
        parent->removeChild(second);
    }));
    parent->update(1.0, 0.1);
    // The list shrinks from three children to one while third is running. The walk must cope with
    // the missing places, skip second, which has left, and still reach first.
    EXPECT_EQ(log, (std::vector<std::string>{"third", "first"}));
    ASSERT_EQ(parent->getChildren().size(), 1u);
    EXPECT_EQ(parent->getChildren()[0].get(), first);

    // An only child leaving during its own update is held until it is done.
    log.clear();
    // Takes away the old controller, so that the next update can log nothing but "only".
    first->removeAllControllers();
    first->addController(new ScriptController(log, "only", [&] { parent->removeChild(first); }));
    parent->update(1.0, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"only"}));
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST(NodeCopy, ACloneHasClonedChildrenSharesTheVisualAndIsARoot)
{
    std::vector<std::string> log;
    NodeRefPtr parent = new Node;
    parent->setTranslationXYZ(100, 0, 0);
    quarn::core::RefPtr<FixedVisual> visual = new FixedVisual(Vector(), 1.0f);
    Node* node = Node::createChild("node", parent.get(), visual.get());
    Node* child = Node::createChild("child", node, nullptr);
    node->setTranslationXYZ(1, 2, 3);
    node->setCullStrategy(Node::CULL_NEVER);
    node->hide(true, false);
    node->addController(new ScriptController(log, "c"));
    // Fills the world cache while the node is still under its parent. A clone that took over this
    // value as current would report x = 101 instead of 1.
    node->matrixAbsolute();

    NodeRefPtr copy = node->clone();
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_NE(copy->getId(), node->getId());
    EXPECT_EQ(copy->getName(), "node");
    EXPECT_EQ(copy->getVisual(), visual.get());
    // One listener each for the node and its copy, since the visual is shared and not cloned.
    EXPECT_EQ(visual->getListenerCount(), 2u);
    EXPECT_EQ(copy->getCullStrategy(), Node::CULL_NEVER);
    EXPECT_TRUE(copy->isHidden());
    ASSERT_EQ(copy->getChildren().size(), 1u);
    Node* childCopy = copy->getChildren()[0].get();
    EXPECT_NE(childCopy, child);
    EXPECT_NE(childCopy->getId(), child->getId());
    EXPECT_EQ(childCopy->getName(), "child");
    EXPECT_EQ(childCopy->getParent(), copy.get());
    // Away from the parent, the copy's world is its own local transform.
    expectVector(copy->translationAbsolute(), 1, 2, 3);
    copy->update(0, 0);
    // The controller was cloned along with the node. Updating the copy runs the clone alone, as
    // the original would have logged "c".
    EXPECT_EQ(log, (std::vector<std::string>{"c'"}));
    // The copy hears its visual.
    Vector c;
    // Reading the sphere here caches it. If the copy did not listen to the visual, the next read
    // would return this old radius instead of 5.
    copy->getBoundingSphere(c);
    visual->setBounds(Vector(), 5.0f);
    EXPECT_FLOAT_EQ(copy->getBoundingSphere(c), 5.0f);
}

TEST(NodeCopy, AssignmentTakesTheOthersStateButKeepsPlaceAndCullStrategy)
{
    NodeRefPtr home = new Node;
    home->setTranslationXYZ(0, 10, 0);
    Node* target = Node::createChild("target", home.get(), nullptr);
    // Set apart from the source's strategy, so that the check below can tell a kept value from a
    // copied one. A clone, in contrast, does take over the strategy.
    target->setCullStrategy(Node::CULL_BOUNDING_BOX);
    Node::createChild("old", target, nullptr);

    NodeRefPtr source = new Node;
    source->setName("source");
    source->setTranslationXYZ(1, 0, 0);
    source->setScaleXYZ(2, 2, 2);
    source->setCullStrategy(Node::CULL_NEVER);
    VisualRefPtr visual = new FixedVisual(Vector(), 1.0f);
    source->setVisual(visual.get());
    Node::createChild("kid", source.get(), nullptr);

    *target = *source;
    EXPECT_EQ(target->getName(), "source");
    EXPECT_EQ(target->getVisual(), visual.get());
    EXPECT_EQ(target->getCullStrategy(), Node::CULL_BOUNDING_BOX);
    EXPECT_EQ(target->getParent(), home.get());
    // The old child is replaced, not joined, and the new one is a clone, so the source keeps its
    // own.
    ASSERT_EQ(target->getChildren().size(), 1u);
    EXPECT_EQ(target->getChildren()[0]->getName(), "kid");
    EXPECT_NE(target->getChildren()[0].get(), source->getChildren()[0].get());
    // The target stays under home, so its world position is (1, 0, 0) from the source plus (0, 10,
    // 0) from home.
    expectVector(target->translationAbsolute(), 1, 10, 0);
    expectVector(target->scaleAbsolute(), 2, 2, 2);
    *target = *target;
    // Assigning a node to itself must not lose its children; clearing the list before copying from
    // it would leave none.
    EXPECT_EQ(target->getChildren().size(), 1u);
}

TEST(NodeDump, WritesNameParentTransformAndBounds)
{
    NodeRefPtr parent = new Node;
    parent->setName("parent");
    Node* node = Node::createChild("node", parent.get(), nullptr);
    node->setTranslationXYZ(1, 2, 3);
    std::ostringstream out;
    node->dump(out);
    const std::string text = out.str();
    // A result of 0 means that the text begins with this line. Ids are handed out at run time, so
    // the expected text is built from the node's own id.
    EXPECT_EQ(text.find("node (quarn::objects::Node, #" + std::to_string(node->getId()) + ")\n"), 0u) << text;
    EXPECT_NE(text.find("Parent: parent (quarn::objects::Node, #" + std::to_string(parent->getId()) + ")\n"),
              std::string::npos);
    EXPECT_NE(text.find("Translation: "), std::string::npos);
    EXPECT_NE(text.find("Rotation:    0, 0, 0, 1\n"), std::string::npos);
    EXPECT_NE(text.find("Transformation matrix: \n"), std::string::npos);
    EXPECT_NE(text.find("Bounding sphere: center = "), std::string::npos);
    // With neither a visual nor children, the node has a sphere of radius 0, which is still
    // written.
    EXPECT_NE(text.find(", radius = 0\n"), std::string::npos);
    EXPECT_NE(text.find("Bounding box: "), std::string::npos);
    std::ostringstream root;
    parent->dump(root);
    EXPECT_NE(root.str().find("\nRoot node\n"), std::string::npos);
}

} // namespace
} // namespace quarn::objects
