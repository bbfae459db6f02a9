/*
 * Registers crystals, cut boxes, stone boxes and ropes as types that can be created empty and then
 * filled in through their properties. All four carry a serialization annotation on the type. The
 * crystal is the most involved: it refers to a cut box both as an object and by ids, and adds
 * group methods and restricted texture access. The others are plain sets of paired getters and
 * setters over the entity base.
 */
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/stonebox.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::Entity;
using quarn::reflect::Reflector;
using quarn::serialize::SerializationAnnotation;

quarn::reflect::Type* reflectCrystal()
{
    using quarn::pebblewick::Crystal;
    // The group id accessors are Entity's own, yet the property is registered on Crystal, so it
    // shows up here and not through this code on the other entity types. The two annotation calls
    // differ in reach: annotateProperty belongs to the property registered just before it, so
    // nothing may be inserted between cutBox and its annotation, whereas annotate goes on the type
    // and names cuttingEdgeTexture by string.
    return Reflector<Crystal>("quarn::pebblewick::Crystal")
        .base<quarn::pebblewick::Statical>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("groupId", &Entity::getGroupId, &Entity::setGroupId)
        .property("cutBox", &Crystal::getCutBox, &Crystal::setCutBox)
        // The world's cut box looked up by internalCutBoxId, which files keep.
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true))
        .property("crystalId", &Crystal::getCrystalId, &Crystal::setCrystalId)
        .property("cutBoxId", &Crystal::getCutBoxId, &Crystal::setCutBoxId)
        .property("internalCutBoxId", &Crystal::getInternalCutBoxId, &Crystal::setInternalCutBoxId)
        .property("cuttingEdgeTexture", &Crystal::getCuttingEdgeTexture, &Crystal::setCuttingEdgeTexture)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"cuttingEdgeTexture"}))
        .property("performatable", &Crystal::isPerformatable, &Crystal::setPerformatable)
        .constant("IDENTIFIER", Crystal::IDENTIFIER)
        .method("createDeleteEffect", &Crystal::createDeleteEffect)
        .method("activateGroup", &Crystal::activateGroup)
        .method("setHiddenToGroup", &Crystal::setHiddenToGroup)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCutBox()
{
    using quarn::pebblewick::CutBox;
    // The box is the one property added here; anything else a cut box offers comes from Entity.
    return Reflector<CutBox>("quarn::pebblewick::CutBox")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("box", &CutBox::getBox, &CutBox::setBox)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectStoneBox()
{
    using quarn::pebblewick::StoneBox;
    // Scale is given as a minimum and a maximum, registered as two independent properties; nothing
    // in the registration keeps the first below the second.
    return Reflector<StoneBox>("quarn::pebblewick::StoneBox")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("orientation", &StoneBox::getOrientation, &StoneBox::setOrientation)
        .property("minScale", &StoneBox::getMinScale, &StoneBox::setMinScale)
        .property("maxScale", &StoneBox::getMaxScale, &StoneBox::setMaxScale)
        .property("resourceId", &StoneBox::getResourceId, &StoneBox::setResourceId)
        .property("position", &StoneBox::getPosition, &StoneBox::setPosition)
        .property("aabox", &StoneBox::getAabox, &StoneBox::setAabox)
        .property("stoneId", &StoneBox::getStoneId, &StoneBox::setStoneId)
        .property("performatable", &StoneBox::isPerformatable, &StoneBox::setPerformatable)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectRope()
{
    using quarn::pebblewick::Rope;
    // The numbered properties belong together: connects1 goes with localOrigin1 and connects2 with
    // localOrigin2. Each is set on its own, so code changing one end of the rope has to update
    // both of its values.
    return Reflector<Rope>("quarn::pebblewick::Rope")
        .base<Entity>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("connects1", &Rope::getConnects1, &Rope::setConnects1)
        .property("connects2", &Rope::getConnects2, &Rope::setConnects2)
        .property("localOrigin1", &Rope::getLocalOrigin1, &Rope::setLocalOrigin1)
        .property("localOrigin2", &Rope::getLocalOrigin2, &Rope::setLocalOrigin2)
        .property("segments", &Rope::getSegments, &Rope::setSegments)
        .refPtr()
        .type();
}

void reflectCrystals()
{
    reflectCrystal();
    reflectCutBox();
    reflectStoneBox();
    reflectRope();
}

} // namespace quarn::pebblewickreflectors
