#include "quarn/assets/providers/virtualassetprovider.h"

#include "quarn/io/constmemorybuffer.h"

namespace quarn::assets::providers {

void VirtualAssetProvider::addBuffer(const std::string& name, const void* data, std::uint32_t size)
{
    m_buffers.emplace(name, Block{static_cast<const char*>(data), size});
}

AssetRefPtr VirtualAssetProvider::findAsset(const std::string& name, bool /*exactCase*/)
{
    auto found = m_buffers.find(name);
    if (found == m_buffers.end())
        return nullptr;
    AssetDescription* description = getDescription(name);
    description->setFilesize(found->second.size);
    // Opened through the asset, so that the process-wide count of open assets
    // stays balanced when it is closed.
    AssetRefPtr asset(new Asset(this, description));
    asset->open(std::ios::in | std::ios::binary);
    return asset;
}

std::streambuf* VirtualAssetProvider::openAsset(Asset& asset, std::ios::openmode /*mode*/)
{
    // Registered names may have a directory part; the description's path is
    // the normalised name.
    auto found = m_buffers.find(asset.getDescription().getPath());
    if (found == m_buffers.end())
        found = m_buffers.find(asset.getDescription().getName());
    return found == m_buffers.end() ? nullptr : openBlock(found->second);
}

void VirtualAssetProvider::closeAsset(Asset& asset) { delete asset.getStream(); }

std::streambuf* VirtualAssetProvider::openBlock(const Block& block) const
{
    return new quarn::io::ConstMemoryBuffer(block.data, block.size);
}

} // namespace quarn::assets::providers
