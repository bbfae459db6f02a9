#pragma once

#include "quarn/assets/providers/defaultassetprovider.h"

namespace quarn::assets::providers {

// Serves the described paths as files on disk.
class DefaultFileAssetProvider : public DefaultAssetProvider
{
public:
    std::streambuf* openAsset(Asset& asset, std::ios::openmode mode) override;
    bool checkIfModified(Asset& asset) override;
    // Size and time as the disk has them now; throws when the file is gone.
    void updateDescription(AssetDescription& description) override;
};

} // namespace quarn::assets::providers
