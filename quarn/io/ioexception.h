#pragma once

// The input/output exceptions live in the core library, so that the core and
// the reflection system can raise them too.
#include "quarn/core/io/ioexception.h"
