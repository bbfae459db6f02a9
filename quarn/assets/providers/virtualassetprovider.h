#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "quarn/assets/providers/defaultassetprovider.h"

namespace quarn::assets::providers {

// Serves blocks of memory registered under names. The blocks are not owned:
// whoever registers one keeps it alive as long as the provider and its
// assets are in use.
class VirtualAssetProvider : public DefaultAssetProvider
{
public:
    // A name already present keeps its first block.
    void addBuffer(const std::string& name, const void* data, std::uint32_t size);

    // Assets are born open.
    AssetRefPtr findAsset(const std::string& name, bool exactCase) override;
    std::streambuf* openAsset(Asset& asset, std::ios::openmode mode) override;
    void closeAsset(Asset& asset) override;
    bool checkIfModified(Asset&) override { return false; }
    std::string name() const override { return "VirtualAssetProvider"; }
    void updateDescription(AssetDescription&) override {}

private:
    struct Block
    {
        const char* data;
        std::uint32_t size;
    };

    std::streambuf* openBlock(const Block& block) const;

    std::map<std::string, Block> m_buffers;
};

using VirtualAssetProviderRefPtr = quarn::core::RefPtr<VirtualAssetProvider>;

} // namespace quarn::assets::providers
