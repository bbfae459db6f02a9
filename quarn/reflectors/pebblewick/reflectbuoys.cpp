/*
 * Registers buoys, helping arrows and the conditions attached to those arrows. A helping arrow
 * holds a condition, and a condition has an arrow property in turn, so the two types refer to each
 * other through their properties. The condition base is registered ahead of its two concrete
 * kinds, and the arrow comes last.
 */
#include "apps/pebblewick/model/buoy.h"
#include "apps/pebblewick/model/cutcondition.h"
#include "apps/pebblewick/model/helpingarrow.h"
#include "apps/pebblewick/model/movementcondition.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::reflect::Reflector;

quarn::reflect::Type* reflectBuoy()
{
    using quarn::pebblewick::Buoy;
    // The script access annotation names corona by string, so it has to be kept the same as the
    // property name registered just before it. Boolean properties pair an is-style getter with a
    // setter lacking the prefix, as in isActive and setActive.
    return Reflector<Buoy>("quarn::pebblewick::Buoy")
        .base<quarn::pebblewick::Statical>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("buoyId", &Buoy::getBuoyId, &Buoy::setBuoyId)
        .property("isActive", &Buoy::isActive, &Buoy::setActive)
        .property("isSwinging", &Buoy::isSwinging, &Buoy::setSwinging)
        .property("isReturnToOrigin", &Buoy::isReturnToOrigin, &Buoy::setReturnToOrigin)
        .property("corona", &Buoy::getCorona, &Buoy::setCorona)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"corona"}))
        .property("radius", &Buoy::getRadius, &Buoy::setRadius)
        .constant("IDENTIFIER", Buoy::IDENTIFIER)
        .method("activateNextBuoy", &Buoy::activateNextBuoy)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectHelpingArrowCondition()
{
    using quarn::pebblewick::helpingarrow::Condition;
    // No constructor is registered for this base, so reflection can create only the derived
    // conditions. The arrow property is declared here once and not repeated in them.
    return Reflector<Condition>("quarn::pebblewick::helpingarrow::Condition")
        .base<quarn::core::RefCounted>()
        .property("arrow", &Condition::getArrow, &Condition::setArrow)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectMovementCondition()
{
    using quarn::pebblewick::helpingarrow::MovementCondition;
    // Adds nothing but the base and a default constructor; a new condition starts without
    // arguments and gets its arrow through the inherited property.
    return Reflector<MovementCondition>("quarn::pebblewick::helpingarrow::MovementCondition")
        .base<quarn::pebblewick::helpingarrow::Condition>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCutCondition()
{
    using quarn::pebblewick::helpingarrow::CutCondition;
    return Reflector<CutCondition>("quarn::pebblewick::helpingarrow::CutCondition")
        .base<quarn::pebblewick::helpingarrow::Condition>()
        .constructor<>()
        .refPtr()
        .type();
}

// The entity property is not symmetric: it is written through setEntity but read through
// getTargetId, so reading it back gives the id and not the object that was assigned.
quarn::reflect::Type* reflectHelpingArrow()
{
    using quarn::pebblewick::HelpingArrow;
    // Scripts name the target by entity; the arrow keeps its id.
    return Reflector<HelpingArrow>("quarn::pebblewick::HelpingArrow")
        .base<quarn::pebblewick::Entity>()
        .constructor<>()
        .property("entity", &HelpingArrow::getTargetId, &HelpingArrow::setEntity)
        .property("condition", &HelpingArrow::getCondition, &HelpingArrow::setCondition)
        .property("arrow", &HelpingArrow::getArrow, &HelpingArrow::setArrow)
        .refPtr()
        .type();
}

void reflectBuoys()
{
    reflectBuoy();
    reflectHelpingArrowCondition();
    reflectMovementCondition();
    reflectCutCondition();
    reflectHelpingArrow();
}

} // namespace quarn::pebblewickreflectors
