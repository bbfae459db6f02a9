/*
 * Drives node controllers directly and through a node's update, and checks when they learn of a
 * node and what they do to it. A controller gets its node from setControllable or by being added
 * to the node, and hears of it through nodeChanged. The rotation controller turns that node by an
 * angle kept from the previous evaluation and then works out the next one.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "quarn/logic/controllers/noderotationcontroller.h"
#include "quarn/logic/nodecontroller.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/node.h"

namespace quarn::logic {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;

// Records the nodes it is told of, in order, so that a missing or repeated notice shows up as a
// wrong list.
class WatchingController : public NodeController
{
public:
    void evaluate(double, double) override {}
    quarn::core::Controller* clone() const override { return new WatchingController(*this); }
    std::vector<Node*> told;

protected:
    void nodeChanged(Node* node) override { told.push_back(node); }
};

TEST(NodeControllerTest, NodeChangedOnlyWhenTheNodeReallyChanges)
{
    quarn::core::RefPtr<Node> first = new Node;
    quarn::core::RefPtr<Node> second = new Node;
    quarn::core::RefPtr<WatchingController> controller = new WatchingController;

    controller->setControllable(first.get());
    EXPECT_EQ(controller->getNode(), first.get());
    controller->setControllable(first.get());
    EXPECT_EQ(controller->told, std::vector<Node*>{first.get()}) << "the same node again is no change";

    controller->setControllable(second.get());
    EXPECT_EQ(controller->told, (std::vector<Node*>{first.get(), second.get()}));
    EXPECT_EQ(controller->getNode(), second.get());

    // Losing the node counts as a change too: the list ends as first, second, null.
    controller->setControllable(nullptr);
    EXPECT_EQ(controller->getNode(), nullptr);
    EXPECT_EQ(controller->told.back(), nullptr);
}

// Compares component by component. A quaternion and its negative describe the same rotation but
// would fail here, so the expected value needs the same sign.
void expectRotation(const Node& node, const Quaternion& expected)
{
    EXPECT_NEAR(node.getRotation().x, expected.x, 1e-6f);
    EXPECT_NEAR(node.getRotation().y, expected.y, 1e-6f);
    EXPECT_NEAR(node.getRotation().z, expected.z, 1e-6f);
    EXPECT_NEAR(node.getRotation().w, expected.w, 1e-6f);
}

TEST(NodeRotationControllerTest, EachEvaluationAppliesTheAngleOfTheOneBefore)
{
    quarn::core::RefPtr<Node> node = new Node;
    // The node keeps the controller alive; this raw pointer is valid as long as the node holds it.
    auto* controller = new controllers::NodeRotationController;
    node->addController(controller);
    EXPECT_FLOAT_EQ(controller->getSpeed(), std::numbers::pi_v<float>);

    // The angle follows the time, not the step. At time 1 the node gets angle 0 and pi is stored;
    // at time 2 it gets pi and 2 pi is stored. Adding up the steps of 0.5 would give just pi.
    node->update(1.0, 0.5);
    expectRotation(*node, Quaternion(Vector::AXIS_Y, 0.0f));
    node->update(2.0, 0.5);
    expectRotation(*node, Quaternion(Vector::AXIS_Y, std::numbers::pi_v<float>));
    EXPECT_FLOAT_EQ(controller->getAngle(), 2.0f * std::numbers::pi_v<float>);

    quarn::core::RefPtr<quarn::core::Controller> copy = controller->clone();
    auto* clone = dynamic_cast<controllers::NodeRotationController*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getAngle(), controller->getAngle());
    // The clone refers to the same node although it was never added to it.
    EXPECT_EQ(clone->getNode(), node.get());
}

TEST(NodeRotationControllerTest, WithoutANodeNothingChangesNotEvenTheAngle)
{
    quarn::core::RefPtr<controllers::NodeRotationController> controller =
        new controllers::NodeRotationController(1.0f, Vector(1, 0, 0));
    // With a node, speed 1 at time 3 would have stored an angle of 3.
    controller->evaluate(3.0, 0.1);
    EXPECT_EQ(controller->getAngle(), 0.0f);
    EXPECT_EQ(controller->getAxis().x, 1.0f);
}

} // namespace
} // namespace quarn::logic
