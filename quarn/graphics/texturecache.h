#pragma once

#include <string>

#include "quarn/graphics/texture.h"

namespace quarn::assets {
class Asset;
}

namespace quarn::graphics {

// Keeps textures in the resource manager, which is the cache; no state of
// its own.
class TextureCache
{
public:
    // The texture registered under the name, else a new empty one registered
    // under it. Null when something other than a texture holds the name.
    static Texture* getOrCreate(const std::string& name);
    // The registered texture of the asset's name when it has contents, else a
    // new texture read from the asset (not registered).
    static TextureRefPtr loadFromAsset(quarn::assets::Asset* asset);
};

} // namespace quarn::graphics
