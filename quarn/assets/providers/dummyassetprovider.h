#pragma once

#include "quarn/assets/providers/defaultfileassetprovider.h"

namespace quarn::assets::providers {

// Hands out an asset for any existing file path without searching; for files
// opened outside asset management and for builder targets.
class DummyAssetProvider : public DefaultFileAssetProvider
{
public:
    AssetRefPtr findAsset(const std::string& name, bool exactCase) override;
    std::string name() const override { return "DummyAssetProvider"; }
};

using DummyAssetProviderRefPtr = quarn::core::RefPtr<DummyAssetProvider>;

} // namespace quarn::assets::providers
