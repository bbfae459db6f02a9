#pragma once

#include "apps/pebblewick/pellix/hudcomponent.h"

namespace quarn::pebblewick::pellix {

// The base of HUD components that are placed by an alignment on the screen.
class OrientedHudComponent : public HudComponent
{
public:
    explicit OrientedHudComponent(Hud* hud) : HudComponent(hud) {}
};

} // namespace quarn::pebblewick::pellix
