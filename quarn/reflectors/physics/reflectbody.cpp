/*
 * Registers the rigid body and the surface data used in physics. A body is exposed as live state:
 * most entries pair a getter with a setter, so writing one acts on the body at once through its
 * own setter. The surface is plain data that can be created, edited and saved.
 */
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/body.h"
#include "quarn/physics/physicssurface.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/physics/physicsreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::physicsreflectors {

using quarn::physics::Body;
using quarn::physics::PhysicsSurface;

// No constructor and no serialization annotation are registered: scripts adjust bodies they are
// given and do not build them here. The base is WeakRefCounted, where the joints use RefCounted.
quarn::reflect::Type* reflectBody()
{
    // "force" is a property and addForce a method: assigning goes through setForce, while the
    // method takes its arguments as in C++.
    return quarn::reflect::Reflector<Body>("quarn::physics::Body")
        .base<quarn::core::WeakRefCounted>()
        .property("enabled", &Body::isEnabled, &Body::setEnabled)
        .property("mass", &Body::getMass, &Body::setMass)
        .property("node", &Body::getNode, &Body::setNode)
        .property("position", &Body::position, &Body::setPosition)
        .property("orientation", &Body::orientation, &Body::setOrientation)
        .property("linearVelocity", &Body::linearVelocity, &Body::setLinearVelocity)
        .property("angularVelocity", &Body::angularVelocity, &Body::setAngularVelocity)
        .property("torque", &Body::torque, &Body::setTorque)
        .property("force", &Body::force, &Body::setForce)
        .method("addForce", &Body::addForce)
        .property("collisionVisual", &Body::getCollisionVisual, &Body::setCollisionVisual)
        .refPtr()
        .type();
}

// Friction and bounciness are added to what Surface registers. The constructor without arguments
// lets a reader create the object first and then set its properties.
quarn::reflect::Type* reflectPhysicsSurface()
{
    // Entities built from a level's scene carry one, and the level cache
    // keeps it with them.
    return quarn::reflect::Reflector<PhysicsSurface>("quarn::physics::PhysicsSurface")
        .base<quarn::graphics::Surface>()
        .constructor<>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .property("friction", &PhysicsSurface::getFriction, &PhysicsSurface::setFriction)
        .property("bounciness", &PhysicsSurface::getBounciness, &PhysicsSurface::setBounciness)
        .refPtr()
        .type();
}

} // namespace quarn::physicsreflectors
