/*
 * Copies a body's pose onto the controller's node and switches bodies between static and dynamic
 * as they are exchanged.
 */
#include "quarn/physics/rigidbodycontroller.h"

#include "quarn/objects/node.h"

namespace quarn::physics {

void RigidBodyController::evaluate(double, double)
{
    Body* body = m_body.get();
    quarn::objects::Node* node = getNode();
    if (!body || !node)
        return;
    const quarn::math::Vector position = body->position();
    const quarn::math::Quaternion orientation = body->orientation();
    node->setTranslationXYZ(position.x, position.y, position.z);
    node->setRotationXYZW(orientation.x, orientation.y, orientation.z, orientation.w);
}

quarn::core::Controller* RigidBodyController::clone() const
{
    return new RigidBodyController(*this);
}

void RigidBodyController::setBody(Body* body)
{
    // Passing null skips this step, so the body that is let go stays dynamic. Setting the same
    // body again turns it static and then dynamic once more.
    if (Body* old = m_body.get(); old && body)
        old->setDynamic(false);
    m_body = body;
    if (Body* now = m_body.get())
        now->setDynamic(true);
}

void RigidBodyController::applyForce(const quarn::math::Vector& force)
{
    if (Body* body = m_body.get())
        body->addForce(force);
}

} // namespace quarn::physics
