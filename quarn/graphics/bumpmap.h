#pragma once

#include <string>

#include "quarn/graphics/texture.h"

namespace quarn::graphics {

// A texture holding a tangent-space normal map computed from a grayscale
// height image.
class BumpMap : public Texture
{
public:
    BumpMap() = default;

    // "Invalid heightmap!" for images below 3 by 3 pixels.
    void loadHeightMap(const PixelBuffer& heights);
    // Failures arrive as IOException naming the file.
    void loadHeightMapFromFile(const std::string& fileName);
};

using BumpMapRefPtr = quarn::core::RefPtr<BumpMap>;

} // namespace quarn::graphics
