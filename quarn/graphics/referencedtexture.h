#pragma once

#include <string>

#include "quarn/graphics/texture.h"

namespace quarn::graphics {

// Loads a texture a model file names. The name comes from the file: only
// names the asset manager serves below its folders are looked up, never a
// path of the machine. A missing or unreadable texture is logged as a
// warning and gives null, so the model still loads.
TextureRefPtr loadReferencedTexture(const std::string& name);

} // namespace quarn::graphics
