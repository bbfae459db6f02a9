/*
 * Loads a provider's resources either one per step or all at once, working on a copied list of
 * pointers. A step remembers resources that stayed unloaded, so that the following steps move on
 * to others.
 */
#include "quarn/assets/resourceprovider.h"

#include <vector>

#include "quarn/core/logger.h"

namespace quarn::assets {

namespace {

std::vector<Resource*> resourcesOf(const ResourceProvider& provider)
{
    std::vector<Resource*> resources(provider.getResourceCount());
    if (!resources.empty())
        provider.getResources(resources.data());
    return resources;
}

} // namespace

unsigned ResourceProvider::loadStep()
{
    std::vector<Resource*> resources = resourcesOf(*this);
    unsigned waiting = 0;
    Resource* first = nullptr;
    for (Resource* resource : resources) {
        if (resource->isLoaded() || hasFailed(resource))
            continue;
        if (!first)
            first = resource;
        // Counts the chosen resource too: with three unloaded resources the count is 3, one is
        // handled, and the step returns 2.
        ++waiting;
    }
    if (!first)
        return 0;
    // Keeps the resource alive even if its load makes the provider drop it.
    ResourceRefPtr held(first);
    // A load that throws reaches the caller; the resource keeps its state and
    // is tried again by the next step.
    first->ensureLoaded();
    if (first->isLoaded()) {
        first->prepare();
    } else {
        QUARN_LOG(LOG_WARNING) << "Resource '" << first->toString() << "' cannot be loaded: it has no source"
                               << std::endl;
        m_failed[first] = first->getSerial();
    }
    return waiting - 1;
}

void ResourceProvider::registerResource(const std::string& name, Resource* resource)
{
    if (!resource)
        return;
    ResourceRefPtr held(resource);
    addResource(name, resource);
}

// Does not consult m_failed, so resources that a step gave up on are tried again here.
void ResourceProvider::loadAll()
{
    for (Resource* resource : resourcesOf(*this)) {
        if (resource->isLoaded())
            continue;
        resource->ensureLoaded();
        resource->prepare();
    }
}

// A remembered failure counts only while the serial is unchanged: noted at 4, it no longer holds
// at 5.
bool ResourceProvider::hasFailed(const Resource* resource) const
{
    auto found = m_failed.find(resource);
    return found != m_failed.end() && found->second == resource->getSerial();
}

} // namespace quarn::assets
