/*
 * Two structures carry every resource: a vector of references that keeps it alive, and a hash map
 * of plain pointers that finds it under several names. Adding fills both, removing and clearing
 * empty both, so names have to go whenever the owning reference does.
 */
#include "quarn/assets/providers/defaultresourceprovider.h"

#include <algorithm>

namespace quarn::assets::providers {

namespace {
constexpr std::size_t INITIAL_BUCKETS = 8;
}

DefaultResourceProvider::DefaultResourceProvider() : m_byName(INITIAL_BUCKETS) {}

DefaultResourceProvider::~DefaultResourceProvider() { clear(); }

void DefaultResourceProvider::clear()
{
    m_resources.clear();
    // The swap gives back a bucket table that has grown and leaves the starting size.
    std::unordered_map<std::string, Resource*>(INITIAL_BUCKETS).swap(m_byName);
}

void DefaultResourceProvider::addResource(const std::string& name, Resource* resource)
{
    if (!resource)
        return;
    map(name, resource);
    if (std::find(m_resources.begin(), m_resources.end(), resource) == m_resources.end())
        m_resources.emplace_back(resource);
    if (Asset* asset = resource->getSourceAsset()) {
        map(asset->getDescription().getName(), resource);
        map(asset->getDescription().getPath(), resource);
    }
}

bool DefaultResourceProvider::removeResource(Resource* resource)
{
    // Names go first, by pointer comparison alone; dropping the reference below may destroy the
    // resource.
    std::size_t erased = std::erase_if(m_byName, [&](const auto& entry) { return entry.second == resource; });
    auto held = std::find(m_resources.begin(), m_resources.end(), resource);
    if (held != m_resources.end())
        m_resources.erase(held);
    return erased > 0;
}

Resource* DefaultResourceProvider::getResource(const std::string& name) const
{
    auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

// The caller's array needs room for getResourceCount() pointers; they are written without a
// reference.
void DefaultResourceProvider::getResources(Resource** resources) const
{
    for (const ResourceRefPtr& resource : m_resources)
        *resources++ = resource.get();
}

void DefaultResourceProvider::map(const std::string& name, Resource* resource) { m_byName.emplace(name, resource); }

} // namespace quarn::assets::providers
