#pragma once

namespace quarn::fx {

// The name under which implicit surfaces are known to scripts; it has no
// behaviour of its own yet.
class IsoSurface
{
};

} // namespace quarn::fx
