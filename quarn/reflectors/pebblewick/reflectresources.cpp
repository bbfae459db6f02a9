/*
 * Describes the game's resource providers and resource types to the reflection system, so that
 * scripts can create them and fill a provider. Both functions work purely by side effect: each
 * statement builds a description on a temporary Reflector and keeps no Type. Within each function
 * a base type is described before the types that derive from it.
 */
#include "apps/pebblewick/resourcemanager/assetresource.h"
#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

using quarn::reflect::Reflector;
using namespace quarn::pebblewick;

namespace {

// Scripts hand keys and names over in whatever text form they have.
void registerFileResource(LevelResourceProvider& provider, std::string key, std::string assetName)
{
    // The provider arrives by reference and the strings by value, so the wrapper owns its copies
    // for the length of the call.
    provider.registerFileResource(key, assetName);
}

void registerObjectResource(LevelResourceProvider& provider, std::string key, quarn::core::RefCounted* object)
{
    provider.registerObjectResource(key, object);
}

} // namespace

void reflectResourceProviders()
{
    // The script access annotation names registerFileResource by string, apart from the method
    // entry itself, so a rename has to change both. registerObjectResource is not named in it.
    Reflector<LevelResourceProvider>("quarn::pebblewick::LevelResourceProvider")
        .base<quarn::assets::providers::DefaultResourceProvider>()
        .constructor<>()
        .method("registerFileResource", &registerFileResource)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"registerFileResource"}))
        .method("registerObjectResource", &registerObjectResource);
    Reflector<TestingResourceProvider>("quarn::pebblewick::TestingResourceProvider")
        .base<LevelResourceProvider>()
        .constructor<>();
    // The chain runs Baking, Testing, Level, so the two register methods are declared once, on
    // LevelResourceProvider, and not repeated below it.
    Reflector<BakingResourceProvider>("quarn::pebblewick::BakingResourceProvider")
        .base<TestingResourceProvider>()
        .constructor<>();
    Reflector<LazyLoadingResourceProvider>("quarn::pebblewick::LazyLoadingResourceProvider")
        .base<LevelResourceProvider>()
        .constructor<>();
}

void reflectGameResources()
{
    Reflector<AssetResource>("quarn::pebblewick::AssetResource")
        .base<quarn::assets::DefaultResource>()
        .constructor<>();
    Reflector<LuaScriptResource>("quarn::pebblewick::LuaScriptResource")
        .base<AssetResource>()
        .constructor<>()
        .method("luaScript", &LuaScriptResource::luaScript);
    // Unlike its two bases, this type is described without a default constructor: a script has to
    // supply the asset name. The annotation covers the constructors, not the two methods that
    // follow.
    Reflector<LuaFunctionResource>("quarn::pebblewick::LuaFunctionResource")
        .base<LuaScriptResource>()
        .constructor<std::string>({"assetName"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .method("wrapFunction", &LuaFunctionResource::wrapFunction)
        .method("callFunction", &LuaFunctionResource::callFunction);
}

} // namespace quarn::pebblewickreflectors
