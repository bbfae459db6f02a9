/*
 * Registers the HUD component classes with their inheritance and ref pointer types only. There is
 * no constructor, property or method entry, so these descriptions tell what kind of component an
 * object is without offering a way to make or change one. Each base comes before the types derived
 * from it, starting at HudComponent.
 */
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/hudcomponent.h"
#include "apps/pebblewick/pellix/hudcontainer.h"
#include "apps/pebblewick/pellix/imagehudcomponent.h"
#include "apps/pebblewick/pellix/orientedhudcomponent.h"
#include "apps/pebblewick/pellix/splitmarker.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

namespace {

namespace pellix = quarn::pebblewick::pellix;
using quarn::reflect::Reflector;

} // namespace

void reflectHud()
{
    Reflector<pellix::HudComponent>("quarn::pebblewick::pellix::HudComponent")
        .base<quarn::core::RefCounted>()
        .refPtr();
    Reflector<pellix::HudContainer>("quarn::pebblewick::pellix::HudContainer")
        .base<pellix::HudComponent>()
        .refPtr();
    Reflector<pellix::Hud>("quarn::pebblewick::pellix::Hud").base<pellix::HudContainer>().refPtr();
    Reflector<pellix::OrientedHudComponent>("quarn::pebblewick::pellix::OrientedHudComponent")
        .base<pellix::HudComponent>()
        .refPtr();
    // Two steps below HudComponent, by way of OrientedHudComponent, so it has to name the nearer
    // class as its base.
    Reflector<pellix::ImageHudComponent>("quarn::pebblewick::pellix::ImageHudComponent")
        .base<pellix::OrientedHudComponent>()
        .refPtr();
    Reflector<pellix::SplitMarker>("quarn::pebblewick::pellix::SplitMarker")
        .base<pellix::HudComponent>()
        .refPtr();
}

} // namespace quarn::pebblewickreflectors
