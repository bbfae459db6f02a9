/*
 * Defines the destructor out of line, which anchors the class's vtable here.
 */
#include "quarn/core/system/library.h"

namespace quarn::system {

Library::~Library() = default;

} // namespace quarn::system
