/*
 * Exercises an action that takes a node out of its parent, both after a delay and when performed
 * directly. In the delayed case a controller on the node counts the time during update, and the
 * action queue is processed before the result is checked. The action does not keep its node alive.
 */
#include <gtest/gtest.h>

#include "quarn/logic/actionqueue.h"
#include "quarn/logic/controllers/timetriggeredactioncontroller.h"
#include "quarn/logic/removenodeaction.h"

namespace quarn::logic {
namespace {

using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

TEST(RemoveNodeActionTest, RemovesTheNodeFromItsParentAfterTheDelay)
{
    NodeRefPtr parent = new Node;
    NodeRefPtr child = new Node;
    parent->addChild(child.get());
    child->addController(
        new controllers::TimeTriggeredActionController(new RemoveNodeAction(child.get()), 0.5));
    // The time stays at 0 in both updates, so the delay runs on the steps: 0.25 falls short of
    // 0.5, the next step reaches it.
    parent->update(0.0, 0.25);
    ActionQueue::instance().process();
    EXPECT_EQ(child->getParent(), parent.get());
    parent->update(0.0, 0.5);
    ActionQueue::instance().process();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST(RemoveNodeActionTest, OwnedOnlyThroughItsNodeItSurvivesTheRemoval)
{
    // The parent holds the node's only reference and the node's controller
    // the action's: removal frees both while the action still runs.
    NodeRefPtr parent = new Node;
    Node* child = new Node;
    parent->addChild(child);
    auto* action = new RemoveNodeAction(child);
    child->addController(new controllers::TimeTriggeredActionController(action, 10.0));
    // Afterwards child and action may both dangle, so the parent alone is examined.
    action->perform();
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST(RemoveNodeActionTest, DeadOrParentlessNodeLeavesNothingToDo)
{
    RemoveNodeActionRefPtr action;
    {
        NodeRefPtr node = new Node;
        action = new RemoveNodeAction(node.get());
        action->perform();
        EXPECT_EQ(action->getNode(), node.get());
    }
    EXPECT_EQ(action->getNode(), nullptr);
    action->perform();
}

} // namespace
} // namespace quarn::logic
