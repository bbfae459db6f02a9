/*
 * Holds one process-wide, unowned pointer to the installed stage control, which is null until
 * setInstance supplies one.
 */
#include "apps/pebblewick/settings/stagecontrol.h"

namespace quarn::pebblewick::settings {

namespace {
StageControl* s_instance = nullptr;
}

StageControl* StageControl::instance()
{
    return s_instance;
}

void StageControl::setInstance(StageControl* control)
{
    s_instance = control;
}

} // namespace quarn::pebblewick::settings
