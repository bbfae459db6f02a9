#pragma once

#include <string>
#include <vector>

#include "quarn/assets/resource.h"
#include "quarn/assets/resourceprovider.h"

namespace quarn::assets {

// The process-wide directory of named resources over an ordered list of
// providers; the provider registered last is asked first.
class ResourceManager
{
public:
    static ResourceManager& instance();
    // Empties the list without deleting any provider (emergency shutdown).
    static void forgetProviders();

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    void registerProvider(ResourceProvider* provider);
    void unregisterProvider(ResourceProvider* provider);
    const std::vector<ResourceProvider*>& getProviders() const { return m_providers; }

    Resource* getResource(const std::string& name) const;
    quarn::core::RefCounted* getData(const std::string& name) const;
    // The resource when it is a T, else its data when that is a T, else null.
    template <class T>
    T* getResourceAs(const std::string& name) const
    {
        Resource* resource = getResource(name);
        if (!resource)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(resource))
            return typed;
        return dynamic_cast<T*>(resource->data());
    }

    // Into the provider registered last; makes a default provider when there is none.
    void registerResource(const std::string& name, Resource* resource);
    // Each resource once, ordered by address.
    void getAllResources(std::vector<Resource*>& resources) const;
    void getAllData(std::vector<quarn::core::RefCounted*>& data) const;
    // Loads again every resource whose source changed.
    void reloadModified();

private:
    ResourceManager() = default;
    ~ResourceManager();
    friend struct ResourceManagerHolder;

    std::vector<ResourceProvider*> m_providers;
};

} // namespace quarn::assets
