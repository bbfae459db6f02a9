/*
 * Registers the joints and the two controllers that move bodies. Joint carries the shared
 * properties, and the concrete joints add only their names and their base. CharacterController
 * builds on RigidBodyController, so a character also offers the space, the body and applyForce of
 * its base.
 */
#include "quarn/physics/balljoint.h"
#include "quarn/physics/charactercontroller.h"
#include "quarn/physics/fixedjoint.h"
#include "quarn/physics/hingejoint.h"
#include "quarn/physics/joint.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "quarn/physics/ropejoint.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/physics/physicsreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::physicsreflectors {

using quarn::physics::Joint;
using quarn::physics::RigidBodyController;

// Returns the type of the common base only; the four concrete joints are registered along the way
// and are found by name. Joint comes first because the others name it as their base.
quarn::reflect::Type* reflectJoints()
{
    // Each of the two bodies has its own anchor, so body1 goes with anchor1 and body2 with
    // anchor2. The type is kept in a variable because four more registrations follow before the
    // return.
    quarn::reflect::Type* joint = quarn::reflect::Reflector<Joint>("quarn::physics::Joint")
                                      .base<quarn::core::RefCounted>()
                                      .property("body1", &Joint::getBody1, &Joint::setBody1)
                                      .property("body2", &Joint::getBody2, &Joint::setBody2)
                                      .property("anchor1", &Joint::anchor1, &Joint::setAnchor1)
                                      .property("anchor2", &Joint::anchor2, &Joint::setAnchor2)
                                      .refPtr()
                                      .type();
    // These four have no constructor here; scripts obtain joints from the create methods that
    // Space registers, such as createBallJoint. The chains stop at refPtr() since their types are
    // not needed, and registering does not depend on calling type().
    quarn::reflect::Reflector<quarn::physics::BallJoint>("quarn::physics::BallJoint").base<Joint>().refPtr();
    quarn::reflect::Reflector<quarn::physics::FixedJoint>("quarn::physics::FixedJoint").base<Joint>().refPtr();
    quarn::reflect::Reflector<quarn::physics::HingeJoint>("quarn::physics::HingeJoint").base<Joint>().refPtr();
    quarn::reflect::Reflector<quarn::physics::RopeJoint>("quarn::physics::RopeJoint").base<Joint>().refPtr();
    return joint;
}

// Registers the controller that ties a node to a body. The body can be read but not replaced
// through reflection, while the space can be set.
quarn::reflect::Type* reflectRigidBodyController()
{
    // annotateProperty marks the property added just before it, here "space". Moved below the next
    // line it would mark "body" instead. With true, the space is left out of files, in the same
    // way as the triggers' handler lists.
    return quarn::reflect::Reflector<RigidBodyController>("quarn::physics::RigidBodyController")
        .base<quarn::logic::NodeController>()
        .constructor<>()
        .property("space", &RigidBodyController::getSpace, &RigidBodyController::setSpace)
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true))
        .property("body", &RigidBodyController::getBody)
        .method("applyForce", &RigidBodyController::applyForce)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCharacterController()
{
    using quarn::physics::CharacterController;
    // Settings and inputs such as maximumSlope, run and strafe have setters. The values from
    // movementDirection to planarMovement are read-only, position included: a script that wants to
    // place the character calls warp, since assigning to position is not offered.
    return quarn::reflect::Reflector<CharacterController>("quarn::physics::CharacterController")
        .base<RigidBodyController>()
        .constructor<>()
        .property("characterHeight", &CharacterController::getCharacterHeight,
                  &CharacterController::setCharacterHeight)
        .property("characterWidth", &CharacterController::getCharacterWidth, &CharacterController::setCharacterWidth)
        .property("maximumRotationSpeed", &CharacterController::getMaximumRotationSpeed,
                  &CharacterController::setMaximumRotationSpeed)
        .property("direction", &CharacterController::getDirection, &CharacterController::setDirection)
        .property("maximumSlope", &CharacterController::getMaximumSlope, &CharacterController::setMaximumSlope)
        .property("currentRotation", &CharacterController::getCurrentRotation,
                  &CharacterController::setCurrentRotation)
        .method("warp", &CharacterController::warp)
        .method("jump", &CharacterController::jump)
        .property("run", &CharacterController::getRun, &CharacterController::setRun)
        .property("strafe", &CharacterController::getStrafe, &CharacterController::setStrafe)
        .property("movementDirection", &CharacterController::movementDirection)
        .property("lookDirection", &CharacterController::lookDirection)
        .property("position", &CharacterController::getPosition)
        .property("rotationAxis", &CharacterController::getRotationAxis)
        .property("planarMovement", &CharacterController::planarMovement)
        .refPtr()
        .type();
}

// RigidBodyController has to stay ahead of CharacterController, which names it as its base. Space,
// which hands out joints and controllers, is registered first of all.
void reflectPhysics()
{
    reflectSpace();
    reflectBody();
    reflectPhysicsSurface();
    reflectJoints();
    reflectRigidBodyController();
    reflectCharacterController();
    reflectParticleSystems();
}

} // namespace quarn::physicsreflectors
