/*
 * Keeps an ordered list of providers behind one lazily made manager and answers name lookups by
 * walking that list backwards. Registration goes to the last provider, the same one a lookup asks
 * first. The manager owns its registered providers and deletes them when it is destroyed, unless
 * they were unregistered or forgotten before. Reloading builds on the collected resource list, so
 * a resource held by two providers is handled once.
 */
#include "quarn/assets/resourcemanager.h"

#include <algorithm>
#include <memory>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/assetprovider.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/core/logger.h"

namespace quarn::assets {

// Lives outside the unnamed namespace because the friend declaration in ResourceManager names this
// type; that friendship is what lets it delete through the private destructor.
struct ResourceManagerHolder
{
    ResourceManager* manager = nullptr;
    ~ResourceManagerHolder() { delete manager; }
};

namespace {

ResourceManagerHolder& holder()
{
    static ResourceManagerHolder held;
    return held;
}

} // namespace

ResourceManager::~ResourceManager()
{
    // The loop runs over a copy of each pointer, so nulling the entries is harmless: with the list
    // A, B, A, the first turn leaves null, B, null and the last turn deletes null, which does
    // nothing.
    for (ResourceProvider* provider : m_providers) {
        // A provider registered twice is deleted once.
        std::replace(m_providers.begin(), m_providers.end(), provider, static_cast<ResourceProvider*>(nullptr));
        delete provider;
    }
}

ResourceManager& ResourceManager::instance()
{
    ResourceManagerHolder& held = holder();
    if (!held.manager)
        held.manager = new ResourceManager;
    return *held.manager;
}

void ResourceManager::forgetProviders()
{
    try {
        // Reads the holder directly instead of calling instance(), so a shutdown without a manager
        // does not create one.
        if (ResourceManager* manager = holder().manager)
            manager->m_providers.clear();
    } catch (...) {
    }
}

void ResourceManager::registerProvider(ResourceProvider* provider)
{
    if (provider)
        m_providers.push_back(provider);
}

// Hands the provider back to the caller without deleting it. Only the first matching entry goes,
// so one registered twice stays listed once.
void ResourceManager::unregisterProvider(ResourceProvider* provider)
{
    auto found = std::find(m_providers.begin(), m_providers.end(), provider);
    if (found != m_providers.end())
        m_providers.erase(found);
}

Resource* ResourceManager::getResource(const std::string& name) const
{
    for (auto provider = m_providers.rbegin(); provider != m_providers.rend(); ++provider) {
        if (Resource* resource = (*provider)->getResource(name))
            return resource;
    }
    return nullptr;
}

quarn::core::RefCounted* ResourceManager::getData(const std::string& name) const
{
    Resource* resource = getResource(name);
    return resource ? resource->data() : nullptr;
}

void ResourceManager::registerResource(const std::string& name, Resource* resource)
{
    if (name.empty() || !resource)
        return;
    if (m_providers.empty()) {
        QUARN_LOG(LOG_INFO) << "Registering default resource provider" << std::endl;
        // The manager owns this provider like any other and deletes it in its destructor.
        registerProvider(new providers::DefaultResourceProvider);
    }
    m_providers.back()->registerResource(name, resource);
}

void ResourceManager::getAllResources(std::vector<Resource*>& resources) const
{
    for (ResourceProvider* provider : m_providers) {
        // Appends behind what is already there: with 3 entries and a provider of 2, the vector
        // grows to 5 and the provider writes slots 3 and 4.
        std::size_t at = resources.size();
        resources.resize(at + provider->getResourceCount());
        if (resources.size() > at)
            provider->getResources(resources.data() + at);
    }
    // Duplicates must be neighbours for unique to drop them. This covers the whole vector, so
    // entries the caller passed in are reordered and merged too.
    std::sort(resources.begin(), resources.end(), std::less<Resource*>());
    resources.erase(std::unique(resources.begin(), resources.end()), resources.end());
}

void ResourceManager::getAllData(std::vector<quarn::core::RefCounted*>& data) const
{
    for (ResourceProvider* provider : m_providers) {
        std::vector<Resource*> resources(provider->getResourceCount());
        if (!resources.empty())
            provider->getResources(resources.data());
        for (Resource* resource : resources) {
            quarn::core::RefCounted* object = resource->data();
            // The search includes what the caller passed in and keeps the order of discovery; two
            // resources sharing one data object add it once.
            if (object && std::find(data.begin(), data.end(), object) == data.end())
                data.push_back(object);
        }
    }
}

void ResourceManager::reloadModified()
{
    std::vector<Resource*> resources;
    getAllResources(resources);
    for (Resource* resource : resources) {
        AssetRefPtr source(resource->getSourceAsset());
        if (!source)
            continue;
        if (!source->getSourcePath().empty()) {
            // A null answer falls through to the provider's own check below.
            AssetRefPtr rebuilt = AssetManager::instanceMutable().openModifiedAsset(source->getSourcePath());
            if (rebuilt) {
                resource->loadFromAsset(rebuilt.get());
                continue;
            }
        }
        AssetProvider* provider = source->getProvider();
        if (provider && provider->checkIfModified(*source))
            resource->reload();
    }
}

} // namespace quarn::assets
