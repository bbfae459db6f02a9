/*
 * Builds commonly used render states. Each function asks the display singleton for a state of one
 * kind, sets its values and returns the raw pointer without taking a reference, so holding it is
 * up to the caller.
 */
#include "quarn/graphics/readymadestates.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/shadestate.h"

namespace quarn::graphics {

AlphaBlendState* createTransparentBlendState()
{
    AlphaBlendState* state = Display::instance().createAlphaBlendState();
    state->setEnabled(true);
    // With a source alpha of 0.25 the result is a quarter source and three quarters of what was
    // drawn before.
    state->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    state->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
    return state;
}

AlphaBlendState* createAdditiveBlendState()
{
    AlphaBlendState* state = Display::instance().createAlphaBlendState();
    state->setEnabled(true);
    state->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    // The destination keeps its full weight, so a source with alpha 0 leaves the picture
    // unchanged.
    state->setDestinationFactor(AlphaBlendState::BLEND_ONE);
    return state;
}

AlphaTestState* createAlphaCutoutState()
{
    AlphaTestState* state = Display::instance().createAlphaTestState();
    state->setEnabled(true);
    // The comparison is strict, so an alpha equal to the reference fails too.
    state->setFunction(AlphaTestState::COMPARE_GREATER);
    state->setReference(0.1f);
    return state;
}

CullState* createCullState(CullState::Mode mode)
{
    CullState* state = Display::instance().createCullState();
    state->setMode(mode);
    return state;
}

FillState* createWireframeFillState()
{
    FillState* state = Display::instance().createFillState();
    state->setMode(FillState::FILL_WIREFRAME);
    return state;
}

ShadeState* createFlatShadeState()
{
    ShadeState* state = Display::instance().createShadeState();
    state->setMode(ShadeState::SHADE_FLAT);
    return state;
}

} // namespace quarn::graphics
