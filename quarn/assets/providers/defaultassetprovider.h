#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "quarn/assets/assetprovider.h"

namespace quarn::assets::providers {

// Keeps the provider's descriptions in a table keyed by text. One description
// may stand under several keys; the table owns each once.
class DefaultAssetProvider : public AssetProvider
{
public:
    DefaultAssetProvider() = default;
    DefaultAssetProvider(const DefaultAssetProvider&) = delete;
    DefaultAssetProvider& operator=(const DefaultAssetProvider&) = delete;

    void closeAsset(Asset& asset) override;
    void query(const AssetQuery& query, AssetDescriptionList& list) override;

    // Fills in the size and time of a description.
    virtual void updateDescription(AssetDescription& description) = 0;

    // The description under the normalised path, made and entered when new.
    AssetDescription* getDescription(const std::string& path);
    // Enters the description under a further key; a present key keeps its own.
    void addKey(const std::string& key, AssetDescription* description);
    // Exact lookup, then, unless exactCase, the first key in entry order that
    // equals the name without regard to case.
    AssetDescription* lookUp(const std::string& name, bool exactCase) const;

protected:
    AssetDescription* findKey(const std::string& key) const;

private:
    std::unordered_map<std::string, AssetDescription*> m_descriptions;
    // Lower-cased keys, each with the description of the first key that folds
    // to it: case-insensitive lookups stay one hash probe.
    std::unordered_map<std::string, AssetDescription*> m_foldedKeys;
    // In the order they were made, which is also the order their first keys
    // were entered.
    std::vector<std::unique_ptr<AssetDescription>> m_owned;
};

} // namespace quarn::assets::providers
