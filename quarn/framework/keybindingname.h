#pragma once

#include "quarn/core/identifier.h"
#include "quarn/input/keytable.h"

namespace quarn::framework {

// The event identifier of a key: its name packed; 0 for a key without name.
inline quarn::core::Identifier keyEventName(int keyCode)
{
    const char* name = quarn::input::keyName(keyCode);
    return name ? quarn::core::Identifier(name) : quarn::core::Identifier();
}

} // namespace quarn::framework
