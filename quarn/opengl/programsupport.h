#pragma once

#include "quarn/opengl/opengldisplaycaps.h"

namespace quarn::opengl {

// Whether a display singleton exists and is open: device objects are only
// deleted while their context may still be current.
bool isDisplayOpen();

// Whether the open display's driver offers the extension (and the entry
// points were found); false without a display.
bool displayHasExtension(OpenGLDisplayCaps::Extension extension);

} // namespace quarn::opengl
