#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the physics interface, in the order the start-up
// list runs them ("physics" line).
namespace quarn::physicsreflectors {

quarn::reflect::Type* reflectSpace();
quarn::reflect::Type* reflectBody();
quarn::reflect::Type* reflectPhysicsSurface();
quarn::reflect::Type* reflectJoints();
quarn::reflect::Type* reflectRigidBodyController();
quarn::reflect::Type* reflectCharacterController();
// Particle systems, their emitters and the crowd controller.
quarn::reflect::Type* reflectParticleSystems();

// All of the above, in order.
void reflectPhysics();

} // namespace quarn::physicsreflectors
