#pragma once

#include <string>
#include <vector>

#include "quarn/assets/assetprovider.h"

namespace quarn::assets {

// Asks its member providers in the order they were added; earlier members
// shadow later ones. Assets always belong to a member, never to the composite.
class AssetProviderComposite : public AssetProvider
{
public:
    AssetRefPtr findAsset(const std::string& name, bool exactCase) override;
    std::streambuf* openAsset(Asset& asset, std::ios::openmode mode) override;
    void closeAsset(Asset& asset) override;
    AssetRefPtr createAsset(const std::string& path) override;
    bool checkIfModified(Asset& asset) override;
    void checkYourself() override;
    std::string name() const override { return m_name; }
    void dump(std::ostream& out) const override;
    void query(const AssetQuery& query, AssetDescriptionList& list) override;

    // Checks the provider, then appends it unless it duplicates a member.
    void addProvider(const AssetProviderRefPtr& provider);
    // Removes the first entry of that very provider.
    void removeProvider(const AssetProvider* provider);
    void removeAllProviders();
    const std::vector<AssetProviderRefPtr>& getProviders() const { return m_providers; }

    // When on, findAsset makes sure no second member offers the same name.
    void setUniqueNameCheckEnabled(bool enabled) { m_uniqueNameCheckEnabled = enabled; }
    bool isUniqueNameCheckEnabled() const { return m_uniqueNameCheckEnabled; }

private:
    std::vector<AssetProviderRefPtr> m_providers;
    bool m_uniqueNameCheckEnabled = false;
    std::string m_name = "AssetProviderComposite";
};

using AssetProviderCompositeRefPtr = quarn::core::RefPtr<AssetProviderComposite>;

} // namespace quarn::assets
