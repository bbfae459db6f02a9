/*
 * Registers the resource manager and the provider classes for reflection. Scripts reach the
 * manager through instance(), as no constructor is registered, and add resources to a provider by
 * name. The provider base must be registered before the default provider, which names it as its
 * base.
 */
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/resources/resourcereflectors.h"

namespace quarn::resourcereflectors {

using quarn::assets::ResourceManager;
using quarn::assets::ResourceProvider;
using quarn::assets::providers::DefaultResourceProvider;
using quarn::reflect::Reflector;

namespace {

// Scripts hand names over in whatever text form they have.
void registerResourceByName(ResourceProvider& provider, std::string name, quarn::assets::Resource* resource)
{
    // Passes the name on as a std::string, so the reflected signature asks for that type, whatever
    // parameter type registerResource() itself declares.
    provider.registerResource(name, resource);
}

} // namespace

quarn::reflect::Type* reflectResourceManager()
{
    return Reflector<ResourceManager>("quarn::assets::ResourceManager")
        .method("instance", &ResourceManager::instance)
        .method("getResource", &ResourceManager::getResource)
        .method("getData", &ResourceManager::getData)
        .type();
}

quarn::reflect::Type* reflectResourceProvider()
{
    return Reflector<ResourceProvider>("quarn::assets::ResourceProvider")
        .method("registerResource", &registerResourceByName)
        .type();
}

quarn::reflect::Type* reflectDefaultResourceProvider()
{
    return Reflector<DefaultResourceProvider>("quarn::assets::providers::DefaultResourceProvider")
        .base<ResourceProvider>()
        .type();
}

} // namespace quarn::resourcereflectors
