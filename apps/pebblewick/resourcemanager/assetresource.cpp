/*
 * Turns an open or closed asset into the resource's data, choosing the loader by file extension,
 * and closes the asset afterwards. Preparing is a separate, later step that matters only for
 * scenes.
 */
#include "apps/pebblewick/resourcemanager/assetresource.h"

#include "apps/pebblewick/resourcemanager/materialrebuildvisitor.h"
#include "quarn/graphics/texturecache.h"
#include "quarn/scene/scene.h"

namespace quarn::pebblewick {

bool isTextureExtension(const std::string& extension)
{
    // The match is exact and without a dot: "png" fits, ".png" and "PNG" do not.
    return extension == "dds" || extension == "jpg" || extension == "png" || extension == "tga";
}

void AssetResource::loadImpl(quarn::assets::Asset& asset)
{
    if (!asset.isOpen())
        asset.open(std::ios::in | std::ios::binary);
    if (isTextureExtension(asset.getExtension())) {
        quarn::graphics::TextureRefPtr texture = quarn::graphics::TextureCache::loadFromAsset(&asset);
        setData(texture.get(), texture ? texture->size() : 0);
    } else {
        DefaultResource::loadImpl(asset);
    }
    if (asset.isOpen())
        asset.close();
}

void AssetResource::prepare()
{
    // Data that is missing or is no scene gives null here, and there is nothing to prepare.
    if (auto* scene = dynamic_cast<quarn::scene::Scene*>(data())) {
        MaterialRebuildVisitor visitor;
        scene->traverse(visitor, 1);
    }
}

} // namespace quarn::pebblewick
