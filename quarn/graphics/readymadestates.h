#pragma once

#include "quarn/graphics/cullstate.h"

namespace quarn::graphics {

class AlphaBlendState;
class AlphaTestState;
class FillState;
class ShadeState;

// States that many shaders use, made with the display singleton.

// Blending by source alpha.
AlphaBlendState* createTransparentBlendState();
// Adds the source, weighted by its alpha, to what is already drawn.
AlphaBlendState* createAdditiveBlendState();
// Drops fragments whose alpha is 0.1 or less.
AlphaTestState* createAlphaCutoutState();
CullState* createCullState(CullState::Mode mode);
FillState* createWireframeFillState();
ShadeState* createFlatShadeState();

} // namespace quarn::graphics
