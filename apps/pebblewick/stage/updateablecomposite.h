#pragma once

#include "quarn/core/pacemaker.h"

namespace quarn::pebblewick {

// A list of updateables updated together, with the pacemaker's deferred
// removal while it updates.
class UpdateableComposite : public quarn::logic::Pacemaker
{
};

} // namespace quarn::pebblewick
