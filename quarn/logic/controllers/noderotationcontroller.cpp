/*
 * Sets the node's rotation from absolute time: with speed 2, evaluations at times 1 and 3 apply
 * the angles 0 and 2, leaving 6 stored.
 */
#include "quarn/logic/controllers/noderotationcontroller.h"

#include "quarn/objects/node.h"

namespace quarn::logic::controllers {

void NodeRotationController::evaluate(double time, double)
{
    quarn::objects::Node* node = getNode();
    if (!node)
        return;
    node->setRotationAxisAngle(m_axis, m_angle);
    m_angle = static_cast<float>(time) * m_speed;
}

quarn::core::Controller* NodeRotationController::clone() const
{
    return new NodeRotationController(*this);
}

} // namespace quarn::logic::controllers
