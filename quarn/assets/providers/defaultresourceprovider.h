#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "quarn/assets/resourceprovider.h"

namespace quarn::assets::providers {

// Holds each resource once, findable under every name it was added with and
// under its source asset's name and path.
class DefaultResourceProvider : public ResourceProvider
{
public:
    DefaultResourceProvider();
    ~DefaultResourceProvider() override;

    void clear() override;
    unsigned getResourceCount() const override { return static_cast<unsigned>(m_resources.size()); }
    // A name already in use keeps its resource.
    void addResource(const std::string& name, Resource* resource) override;
    bool removeResource(Resource* resource) override;
    Resource* getResource(const std::string& name) const override;
    void getResources(Resource** resources) const override;

private:
    void map(const std::string& name, Resource* resource);

    std::unordered_map<std::string, Resource*> m_byName;
    std::vector<ResourceRefPtr> m_resources;
};

} // namespace quarn::assets::providers
