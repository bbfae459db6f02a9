/*
 * Registers four materials and a controller with the reflection system, so that they can be looked
 * up by their qualified names. Each function builds a temporary Reflector, chains the base, the
 * constructors and any annotations onto it, and ends with type(), which hands back the Type.
 * reflectVisuals runs them one after the other and drops those results, because the registration
 * itself is the effect it wants.
 */
#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/materials/hatchmaterial.h"
#include "apps/pebblewick/materials/layeredskyboxmaterial.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "apps/pebblewick/materials/pellixmaterial.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::pebblewick::materials::DefaultMaterial;

quarn::reflect::Type* reflectHatchMaterial()
{
    using quarn::pebblewick::materials::HatchMaterial;
    // Both constructors stay side by side and are told apart by their argument lists. The brace
    // list names the arguments in order, so it needs one name for each type: two strings, two
    // names. The script access path covers the constructors and names no property.
    return quarn::reflect::Reflector<HatchMaterial>("quarn::pebblewick::materials::HatchMaterial")
        .base<DefaultMaterial>()
        .constructor<>()
        .constructor<const std::string&, const std::string&>({"parameter1", "parameter2"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .refPtr()
        .type();
}

// Builds on Material directly, not on DefaultMaterial like the other materials here, so nothing
// registered for DefaultMaterial is inherited. The path given to the script annotation has to
// match the property name "atlasFilename" letter for letter.
quarn::reflect::Type* reflectLODMaterial()
{
    using quarn::pebblewick::materials::LODMaterial;
    // Level caches hold it: the baked far meshes draw with it.
    return quarn::reflect::Reflector<LODMaterial>("quarn::pebblewick::materials::LODMaterial")
        .base<quarn::graphics::Material>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("atlasFilename", &LODMaterial::getAtlasFilename, &LODMaterial::setAtlasFilename)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"atlasFilename"}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectLayeredSkyboxMaterial()
{
    using quarn::pebblewick::materials::LayeredSkyboxMaterial;
    return quarn::reflect::Reflector<LayeredSkyboxMaterial>("quarn::pebblewick::materials::LayeredSkyboxMaterial")
        .base<DefaultMaterial>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectPellixMaterial()
{
    using quarn::pebblewick::materials::PellixMaterial;
    return quarn::reflect::Reflector<PellixMaterial>("quarn::pebblewick::materials::PellixMaterial")
        .base<DefaultMaterial>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectBillboardController()
{
    using quarn::pebblewick::BillboardController;
    // The one registered constructor needs a Camera, so a controller cannot be created through
    // reflection without arguments.
    return quarn::reflect::Reflector<BillboardController>("quarn::pebblewick::BillboardController")
        .base<quarn::core::Controller>()
        .constructor<quarn::objects::Camera*>({"camera"})
        .refPtr()
        .type();
}

// A new visual type needs its own function and a call here; without the call it is never
// registered by this list.
void reflectVisuals()
{
    reflectHatchMaterial();
    reflectLODMaterial();
    reflectLayeredSkyboxMaterial();
    reflectPellixMaterial();
    reflectBillboardController();
}

} // namespace quarn::pebblewickreflectors
