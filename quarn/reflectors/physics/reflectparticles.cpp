/*
 * Registers particle emitters, the particle system and the controller that shows a system as a
 * crowd. A script puts them together in that order: it creates an emitter, assigns it to the
 * system's "emitter" property, and then passes the system and a node to the crowd controller. One
 * function registers them all, and its order follows the base classes.
 */
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"
#include "quarn/physics/particlesystem/particlesystem.h"
#include "quarn/physics/particlesystem/triangleemitter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/physics/physicsreflectors.h"

namespace quarn::physicsreflectors {

using quarn::reflect::Reflector;
using namespace quarn::physics::particlesystem;

// Only the last type, ParticleCrowdController, is returned; the emitters and the system are
// reached by name.
quarn::reflect::Type* reflectParticleSystems()
{
    // The base has no constructor, so a script picks one of the kinds below. Offset, position and
    // rotation are registered once here and hold for each of them.
    Reflector<Emitter>("quarn::physics::particlesystem::Emitter")
        .base<quarn::core::RefCounted>()
        .property("offset", &Emitter::getOffset, &Emitter::setOffset)
        .property("position", &Emitter::getPosition, &Emitter::setPosition)
        .property("rotation", &Emitter::getRotation, &Emitter::setRotation)
        .refPtr();
    // Three floats are required and there is no constructor without arguments, so the size has to
    // be known on creation. The argument names match the types one to one.
    Reflector<BoxEmitter>("quarn::physics::particlesystem::BoxEmitter")
        .base<Emitter>()
        .constructor<float, float, float>({"parameter1", "parameter2", "parameter3"})
        .refPtr();
    // Created empty; the radius is set afterwards as a property, in contrast to the box, which
    // takes its values in the constructor.
    Reflector<PointEmitter>("quarn::physics::particlesystem::PointEmitter")
        .base<Emitter>()
        .constructor<>()
        .property("radius", &PointEmitter::getRadius, &PointEmitter::setRadius)
        .refPtr();
    // Can be created with or without a visual. The triangle emitter below offers only the form
    // with a visual, so the two are not interchangeable in a script that creates them empty.
    Reflector<VertexEmitter>("quarn::physics::particlesystem::VertexEmitter")
        .base<Emitter>()
        .constructor<>()
        .constructor<quarn::objects::Visual*>({"visual"})
        .method("emitVisual", &VertexEmitter::emitVisual)
        .refPtr();
    Reflector<TriangleEmitter>("quarn::physics::particlesystem::TriangleEmitter")
        .base<Emitter>()
        .constructor<quarn::objects::Visual*>({"visual"})
        .refPtr();

    // Two bases, so the system can be held by counted references and also be handed to code that
    // drives updateable objects. The constructor takes nothing; a script sets the properties
    // afterwards. setScale and setRotation are methods and not properties, so scripts can set
    // these values but have no matching entry to read them back.
    Reflector<ParticleSystem>("quarn::physics::particlesystem::ParticleSystem")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Updateable>()
        .constructor<>()
        .property("maxParticleCount", &ParticleSystem::getMaxParticleCount, &ParticleSystem::setMaxParticleCount)
        .property("gravity", &ParticleSystem::getGravity, &ParticleSystem::setGravity)
        .property("velocity", &ParticleSystem::getVelocity, &ParticleSystem::setVelocity)
        .property("velocityRange", &ParticleSystem::getVelocityRange, &ParticleSystem::setVelocityRange)
        .property("lifetime", &ParticleSystem::getLifetime, &ParticleSystem::setLifetime)
        .property("output", &ParticleSystem::getOutput, &ParticleSystem::setOutput)
        .property("emitter", &ParticleSystem::getEmitter, &ParticleSystem::setEmitter)
        .property("alphaInFading", &ParticleSystem::getAlphaInFading, &ParticleSystem::setAlphaInFading)
        .property("alphaOutFading", &ParticleSystem::getAlphaOutFading, &ParticleSystem::setAlphaOutFading)
        .property("rotationSpeed", &ParticleSystem::getRotationSpeed, &ParticleSystem::setRotationSpeed)
        .property("scaleDelta", &ParticleSystem::getScaleDelta, &ParticleSystem::setScaleDelta)
        .property("colorDelta", &ParticleSystem::getColorDelta, &ParticleSystem::setColorDelta)
        .property("color", &ParticleSystem::getColor, &ParticleSystem::setColor)
        .method("setScale", &ParticleSystem::setScale)
        .method("setRotation", &ParticleSystem::setRotation)
        .refPtr();

    // The system and the node are both constructor arguments, given in that order, so both must
    // exist before the controller is made. Neither is offered as a property here.
    return Reflector<ParticleCrowdController>("quarn::physics::particlesystem::ParticleCrowdController")
        .base<quarn::visuals::CrowdController>()
        .constructor<ParticleSystem*, quarn::objects::Node*>({"system", "node"})
        .refPtr()
        .type();
}

} // namespace quarn::physicsreflectors
