/*
 * Describes the resource and loader classes to the reflection system and runs the registrations of
 * the whole resource module. Each class has its own function, and reflectResources calls them one
 * after another, including those for the manager and the providers. Shared members such as
 * loadFile and unload are described once on Resource, and the derived classes name it as their
 * base.
 */
#include "quarn/reflectors/resources/resourcereflectors.h"

#include "quarn/assets/coderesource.h"
#include "quarn/assets/defaultresource.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/refcounted.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::resourcereflectors {

using quarn::assets::CodeResource;
using quarn::assets::DefaultResource;
using quarn::assets::Importer;
using quarn::assets::Resource;
using quarn::assets::ResourceLoader;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectResource()
{
    // The counted base lets holders such as Lua values keep resources alive.
    return Reflector<Resource>("quarn::assets::Resource")
        .base<quarn::core::RefCounted>()
        .method("loadFile", &Resource::loadFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFile"}))
        .method("data", &Resource::data)
        .method("restore", &Resource::restore)
        .method("unload", &Resource::unload)
        .method("size", &Resource::size)
        .method("toString", &Resource::toString)
        .type();
}

quarn::reflect::Type* reflectCodeResource()
{
    // "code" is given a getter and no setter, so this registration offers the text for reading.
    return Reflector<CodeResource>("quarn::assets::CodeResource")
        .base<Resource>()
        .property("code", &CodeResource::getCode)
        .type();
}

quarn::reflect::Type* reflectDefaultResource()
{
    return Reflector<DefaultResource>("quarn::assets::DefaultResource").base<Resource>().type();
}

quarn::reflect::Type* reflectResourceLoader()
{
    // Loaders are registered by name alone; the type serves as the base named by Importer here and
    // by the scene loader in the scene module.
    return Reflector<ResourceLoader>("quarn::assets::ResourceLoader").type();
}

quarn::reflect::Type* reflectImporter()
{
    return Reflector<Importer>("quarn::assets::Importer").base<ResourceLoader>().type();
}

void reflectResources()
{
    // Bases come before the classes that name them: Resource ahead of CodeResource and
    // DefaultResource, ResourceLoader ahead of Importer. Keep that order when adding an entry.
    reflectResource();
    reflectCodeResource();
    reflectDefaultResource();
    reflectResourceLoader();
    reflectImporter();
    reflectResourceManager();
    reflectResourceProvider();
    reflectDefaultResourceProvider();
    reflectAliasProvider();
    reflectArchiveProvider();
}

} // namespace quarn::resourcereflectors
