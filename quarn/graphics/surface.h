#pragma once

#include "quarn/core/refcounted.h"

namespace quarn::graphics {

// The physical side of a material (friction, sounds ...); the physics
// subsystem derives its surface descriptions from it.
class Surface : public quarn::core::RefCounted
{
};

using SurfaceRefPtr = quarn::core::RefPtr<Surface>;

} // namespace quarn::graphics
