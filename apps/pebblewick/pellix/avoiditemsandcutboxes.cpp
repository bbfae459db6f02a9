#include "apps/pebblewick/pellix/avoiditemsandcutboxes.h"

namespace quarn::pebblewick::pellix {

bool AvoidItemsAndCutboxes::accept(quarn::physics::Body*) { return true; }

} // namespace quarn::pebblewick::pellix
