#pragma once

#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"

namespace quarn::pebblewick {

// The look shared by the pictures of a speech bubble (background, banner,
// tail, inline pictures): white drawn five times as bright, blended by its
// alpha, writing no depth; the texture (may be null) in unit 0.
quarn::graphics::ShaderRefPtr bubbleShader(quarn::graphics::Texture* texture);

// The texture of that key through the resource manager; null when missing.
quarn::graphics::Texture* bubbleTexture(const std::string& key);

} // namespace quarn::pebblewick
