#include "apps/pebblewick/stage/openingamemenu.h"

#include "apps/pebblewick/scenario/recordedcalls.h"

namespace quarn::pebblewick {

void openIngameMenu(Level* level)
{
    recordedFunctionCalls().record("openIngameMenu", static_cast<const void*>(level));
}

} // namespace quarn::pebblewick
