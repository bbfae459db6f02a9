/*
 * Describes the world clock, the choice selection and the start dialog to the reflection system,
 * each in its own function, with reflectStartDialogTypes registering all three. The functions
 * share no state, and none of the three types derives from another.
 */
#include "apps/pebblewick/kernel/worldtime.h"
#include "apps/pebblewick/menu/pebblewickchoiceselection.h"
#include "apps/pebblewick/menu/startdialog.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

// Scripts only use the clocks they are handed: no constructor.
quarn::reflect::Type* reflectWorldTime()
{
    using quarn::pebblewick::WorldTime;
    // Every clock property has a getter and a setter, so a script can set the time of a clock it
    // was given as well as read it.
    return quarn::reflect::Reflector<WorldTime>("quarn::pebblewick::WorldTime")
        .base<quarn::core::RefCounted>()
        .property("hour", &WorldTime::getHour, &WorldTime::setHour)
        .property("minute", &WorldTime::getMinute, &WorldTime::setMinute)
        .property("second", &WorldTime::getSecond, &WorldTime::setSecond)
        .property("factor", &WorldTime::getFactor, &WorldTime::setFactor)
        .refPtr()
        .type();
}

// Only the scroll handlers, so GUI buttons can be bound to them.
quarn::reflect::Type* reflectPebblewickChoiceSelection()
{
    using quarn::pebblewick::PebblewickChoiceSelection;
    // Base, constructor and refPtr are all left out, so nothing but the two handlers is described.
    return quarn::reflect::Reflector<PebblewickChoiceSelection>("quarn::pebblewick::PebblewickChoiceSelection")
        .method("scrollUp", &PebblewickChoiceSelection::scrollUp)
        .method("scrollDown", &PebblewickChoiceSelection::scrollDown)
        .type();
}

quarn::reflect::Type* reflectStartDialog()
{
    using quarn::pebblewick::StartDialog;
    // StartDialog is created without arguments, whereas its base Stage is described with a name
    // and a script file name. The two button handlers are methods, so scripts can bind them or
    // call them directly.
    return quarn::reflect::Reflector<StartDialog>("quarn::pebblewick::StartDialog")
        .base<quarn::pebblewick::Stage>()
        .constructor<>()
        .method("startButton", &StartDialog::startButton)
        .method("cancelButton", &StartDialog::cancelButton)
        .refPtr()
        .type();
}

void reflectStartDialogTypes()
{
    reflectWorldTime();
    reflectPebblewickChoiceSelection();
    reflectStartDialog();
}

} // namespace quarn::pebblewickreflectors
