/*
 * Registers navigation areas, waypoints, particle systems, clouds and vegetation as serializable
 * types with an empty constructor, along with Stamp, the value type that vegetation keeps in a
 * list. Most of them are plain chains of properties. Vegetation is the special case: its stamps
 * are a container that scripts can change but files leave out. reflectNavigationAndDecoration runs
 * all six functions.
 */
#include <algorithm>

#include "apps/pebblewick/model/cloud.h"
#include "apps/pebblewick/model/navigation.h"
#include "apps/pebblewick/model/particlesystem.h"
#include "apps/pebblewick/model/vegetation.h"
#include "apps/pebblewick/model/waypoint.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::Entity;
using quarn::reflect::Reflector;
using quarn::serialize::SerializationAnnotation;

quarn::reflect::Type* reflectNavigation()
{
    using quarn::pebblewick::Navigation;
    // The box is the only property added to what Entity describes, and it can be both read and
    // set.
    return Reflector<Navigation>("quarn::pebblewick::Navigation")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("aabox", &Navigation::getAabox, &Navigation::setAabox)
        .constant("IDENTIFIER", Navigation::IDENTIFIER)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectWaypoint()
{
    using quarn::pebblewick::Waypoint;
    return Reflector<Waypoint>("quarn::pebblewick::Waypoint")
        .base<quarn::pebblewick::ScriptTrigger>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .constant("IDENTIFIER", Waypoint::IDENTIFIER)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectParticleSystemEntity()
{
    using quarn::pebblewick::ParticleSystem;
    // "particleSystem" has only a getter, so the system object itself cannot be swapped through
    // reflection; position, texture and init script can be set. The annotation marks the latter
    // two as paths and must repeat their property names exactly.
    return Reflector<ParticleSystem>("quarn::pebblewick::ParticleSystem")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("particleSystem", &ParticleSystem::getParticleSystem)
        .property("position", &ParticleSystem::getPosition, &ParticleSystem::setPosition)
        .property("texture", &ParticleSystem::getTexture, &ParticleSystem::setTexture)
        .property("initScript", &ParticleSystem::getInitScript, &ParticleSystem::setInitScript)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"texture", "initScript"}))
        .constant("IDENTIFIER", ParticleSystem::IDENTIFIER)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCloud()
{
    using quarn::pebblewick::Cloud;
    // All six properties have both a getter and a setter, and none is marked as a path for script
    // access.
    return Reflector<Cloud>("quarn::pebblewick::Cloud")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("density", &Cloud::getDensity, &Cloud::setDensity)
        .property("scale", &Cloud::getScale, &Cloud::setScale)
        .property("lifetime", &Cloud::getLifetime, &Cloud::setLifetime)
        .property("linearVelocity", &Cloud::getLinearVelocity, &Cloud::setLinearVelocity)
        .property("angularVelocity", &Cloud::getAngularVelocity, &Cloud::setAngularVelocity)
        .property("visual", &Cloud::getVisual, &Cloud::setVisual)
        .constant("IDENTIFIER", Cloud::IDENTIFIER)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectStamp()
{
    using quarn::pebblewick::Stamp;
    // Stamp is a plain value: it has no base and no ref pointer entry, and most properties point
    // straight at data members, so setting them runs no code of Stamp. Only "node" goes through a
    // getter and a setter. It carries no serialization annotation either.
    return Reflector<Stamp>("quarn::pebblewick::Stamp")
        .constructor<>()
        .property("resource", &Stamp::resource)
        .property("material", &Stamp::material)
        .property("scale", &Stamp::scale)
        .property("variance", &Stamp::variance)
        .property("rotationAxis0", &Stamp::rotationAxis0)
        .property("rotationAxis1", &Stamp::rotationAxis1)
        .property("node", &Stamp::getNode, &Stamp::setNode)
        .property("amount", &Stamp::amount)
        .type();
}

quarn::reflect::Type* reflectVegetation()
{
    using quarn::pebblewick::Stamp;
    using quarn::pebblewick::Vegetation;
    // getStamps exists in a const and a non-const form, so its bare address would be ambiguous;
    // the static_cast picks the const one. annotateProperty has to follow "stamps" directly, and
    // that property must stay the last one added, because makeContainer fetches it through
    // lastProperty().
    Reflector<Vegetation> reflector("quarn::pebblewick::Vegetation");
    reflector.base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("emitterNode", &Vegetation::getEmitterNode, &Vegetation::setEmitterNode)
        .property("script", &Vegetation::getScript, &Vegetation::setScript)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"script"}))
        .property("scaleFactor", &Vegetation::getScaleFactor, &Vegetation::setScaleFactor)
        .property("amountFactor", &Vegetation::getAmountFactor, &Vegetation::setAmountFactor)
        .constant("IDENTIFIER", Vegetation::IDENTIFIER)
        .property("stamps", static_cast<const std::vector<Stamp>& (Vegetation::*)() const>(&Vegetation::getStamps))
        // The script fills them whenever the vegetation enters a world, so a
        // level file that kept them would scatter every stamp twice.
        .annotateProperty(new SerializationAnnotation(true));
    // Removing takes out the first stamp of the same model.
    quarn::assetsreflectors::makeContainer<Vegetation, Stamp>(
        reflector.lastProperty(),
        {[](Vegetation& owner) { return owner.getStamps(); },
         [](Vegetation& owner, const Stamp& stamp) { owner.addStamp(stamp); },
         [](Vegetation& owner, const Stamp& stamp) {
             // The owner is not const, so this is the overload that gives the live list, and auto&
             // keeps it a reference. With plain auto the erase would hit a copy. The listing
             // operation above does return a copy, since a lambda's deduced return type drops the
             // reference.
             auto& stamps = owner.getStamps();
             // Only the resource is compared; scale, material and the other fields are ignored.
             // With the resources fern, moss, fern, removing a fern stamp erases position 0 and
             // leaves moss, fern, even if the stamp passed in was meant to be the last one.
             auto found = std::find_if(stamps.begin(), stamps.end(),
                                       [&](const Stamp& s) { return s.resource == stamp.resource; });
             // Without a match find_if returns end(), which must not be passed to erase; the list
             // then stays as it is.
             if (found != stamps.end())
                 stamps.erase(found);
         },
         [](Vegetation& owner) { owner.getStamps().clear(); }});
    reflector.refPtr();
    return reflector.type();
}

// Stamp is described before Vegetation, whose container has Stamp as its element type.
void reflectNavigationAndDecoration()
{
    reflectNavigation();
    reflectWaypoint();
    reflectParticleSystemEntity();
    reflectCloud();
    reflectStamp();
    reflectVegetation();
}

} // namespace quarn::pebblewickreflectors
