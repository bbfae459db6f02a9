#pragma once

#include <string>

#include "quarn/assets/defaultresource.h"

namespace quarn::pebblewick {

// The extensions the shared texture cache serves.
bool isTextureExtension(const std::string& extension);

// The object made from a source asset: textures through the shared texture
// cache, anything else through the resource loader of its extension.
class AssetResource : public quarn::assets::DefaultResource
{
public:
    // Builds the shaders of a loaded scene's materials that need it.
    void prepare() override;

protected:
    void loadImpl(quarn::assets::Asset& asset) override;
};

using AssetResourceRefPtr = quarn::core::RefPtr<AssetResource>;

} // namespace quarn::pebblewick
