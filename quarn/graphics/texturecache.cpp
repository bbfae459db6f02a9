/*
 * Resolves textures by name through the resource manager before making new ones. One path
 * registers an empty texture under a free name, while the other decodes an asset into an image and
 * builds an unregistered texture from it.
 */
#include "quarn/graphics/texturecache.h"

#include "quarn/assets/asset.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/image.h"

namespace quarn::graphics {

Texture* TextureCache::getOrCreate(const std::string& name)
{
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    if (quarn::assets::Resource* resource = resources.getResource(name)) {
        Texture* texture = dynamic_cast<Texture*>(resource);
        // A name held by another kind of resource keeps it: the cast gives null, and that null is
        // returned.
        if (!texture)
            QUARN_LOG(LOG_WARNING) << "Resource '" << name << "' is not a texture" << std::endl;
        return texture;
    }
    TextureRefPtr texture(new Texture);
    resources.registerResource(name, texture.get());
    return texture.get();
}

TextureRefPtr TextureCache::loadFromAsset(quarn::assets::Asset* asset)
{
    const std::string& name = asset->getDescription().getName();
    Texture* known = quarn::assets::ResourceManager::instance().getResourceAs<Texture>(name);
    // A registered texture whose pixel buffer is not yet created is left as it is, and the caller
    // gets a separate texture.
    if (known && known->getPixelBuffer()->created())
        return known;
    ImageRefPtr image(new Image);
    quarn::assets::Importer::importFromAsset(asset, image.get());
    TextureRefPtr texture = Texture::loadFromBuffer(*image, name, 0);
    texture->setSourceAsset(asset);
    return texture;
}

} // namespace quarn::graphics
