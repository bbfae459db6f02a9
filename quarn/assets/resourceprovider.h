#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "quarn/assets/resource.h"

namespace quarn::assets {

// Keeps resources under names and makes them available step by step.
class ResourceProvider
{
public:
    ResourceProvider() = default;
    ResourceProvider(const ResourceProvider&) = delete;
    ResourceProvider& operator=(const ResourceProvider&) = delete;
    virtual ~ResourceProvider() = default;

    virtual void clear() = 0;
    virtual unsigned getResourceCount() const = 0;
    // Makes the first resource that is not loaded available; returns how many
    // others are still waiting. A resource without a source is logged and
    // counted as done; an exception from a load reaches the caller.
    virtual unsigned loadStep();
    virtual void addResource(const std::string& name, Resource* resource) = 0;
    virtual bool removeResource(Resource* resource) = 0;
    virtual Resource* getResource(const std::string& name) const = 0;
    // Writes getResourceCount resources into the caller's array.
    virtual void getResources(Resource** resources) const = 0;

    void registerResource(const std::string& name, Resource* resource);
    void loadAll();

private:
    bool hasFailed(const Resource* resource) const;

    // Resources a step found without a source, with the serial they had then:
    // a resource that changes state, or a new one at the same address, is
    // tried again.
    std::map<const Resource*, std::int32_t> m_failed;
};

} // namespace quarn::assets
