/*
 * Registers the assets component by name, with a read-only property for the global resource
 * provider and its instance function as a method; no constructor is registered and no type is
 * returned.
 */
#include "apps/pebblewick/kernel/assetscomponent.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

void reflectAssetsComponent()
{
    using quarn::pebblewick::kernel::AssetsComponent;
    quarn::reflect::Reflector<AssetsComponent>("quarn::pebblewick::kernel::AssetsComponent")
        .property("globalResourceProvider", &AssetsComponent::getGlobalResourceProvider)
        .method("instance", &AssetsComponent::instance);
}

} // namespace quarn::pebblewickreflectors
