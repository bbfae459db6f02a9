/*
 * Registers save points, the save monkey and the items as types for level files. Each one has a
 * serialization annotation and a constructor without arguments, so an object can be made empty and
 * then filled through its properties. Item builds on ScriptTrigger, and Tape and BoringStone build
 * on Item and list only what they add to it.
 */
#include "apps/pebblewick/model/boringstone.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/model/savemonkey.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/model/tape.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::Entity;
using quarn::pebblewick::Trigger;
using quarn::reflect::Reflector;
using quarn::serialize::SerializationAnnotation;

quarn::reflect::Type* reflectSavePoint()
{
    using quarn::pebblewick::SavePoint;
    // "name" and "enabled" are bound to accessors of Entity and Trigger, the classes above
    // SavePoint. Listing them here puts them on SavePoint's own description, under the names that
    // files and scripts use: "enabled", for example, stands for isTriggerEnabled.
    return Reflector<SavePoint>("quarn::pebblewick::SavePoint")
        .base<Trigger>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("savePointId", &SavePoint::getSavePointId, &SavePoint::setSavePointId)
        .property("name", &Entity::getName, &Entity::setName)
        .property("persistent", &SavePoint::isPersistent, &SavePoint::setPersistent)
        .property("enabled", &Trigger::isTriggerEnabled, &Trigger::setTriggerEnabled)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectSaveMonkey()
{
    using quarn::pebblewick::SaveMonkey;
    // Has no properties of its own; whatever a file can set on it has to come from the Statical
    // description.
    return Reflector<SaveMonkey>("quarn::pebblewick::SaveMonkey")
        .base<quarn::pebblewick::Statical>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectItem()
{
    using quarn::pebblewick::Item;
    // The string in the path annotation must match the property name "itemIcon" exactly, as it is
    // the only link between the two. "initialPosition" is a separate property with its own setter
    // and is not marked as a path.
    return Reflector<Item>("quarn::pebblewick::Item")
        .base<quarn::pebblewick::ScriptTrigger>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .constant("IDENTIFIER", Item::IDENTIFIER)
        .property("name", &Entity::getName, &Entity::setName)
        .property("itemIcon", &Item::getItemIcon, &Item::setItemIcon)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"itemIcon"}))
        .property("initialPosition", &Item::getInitialPosition, &Item::setInitialPosition)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectTape()
{
    using quarn::pebblewick::Tape;
    // Tape needs an IDENTIFIER of its own: if the class did not declare one, Tape::IDENTIFIER
    // would still compile and quietly mean the one inherited from Item.
    return Reflector<Tape>("quarn::pebblewick::Tape")
        .base<quarn::pebblewick::Item>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .constant("IDENTIFIER", Tape::IDENTIFIER)
        .property("track", &Tape::getTrack, &Tape::setTrack)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"track"}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectBoringStone()
{
    using quarn::pebblewick::BoringStone;
    // Differs from Item in nothing but its type name and its IDENTIFIER as far as reflection is
    // concerned.
    return Reflector<BoringStone>("quarn::pebblewick::BoringStone")
        .base<quarn::pebblewick::Item>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .constant("IDENTIFIER", BoringStone::IDENTIFIER)
        .refPtr()
        .type();
}

// Item comes before Tape and BoringStone, which name it as their base.
void reflectLevelObjects()
{
    reflectSavePoint();
    reflectSaveMonkey();
    reflectItem();
    reflectTape();
    reflectBoringStone();
}

} // namespace quarn::pebblewickreflectors
