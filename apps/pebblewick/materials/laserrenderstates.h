#pragma once

namespace quarn::graphics {
class Shader;
}

namespace quarn::pebblewick::materials {

// Blending of premultiplied colours: source one, destination one minus the
// source alpha.
void setPremultipliedBlending(quarn::graphics::Shader& shader);
// The laser's glow: premultiplied blending, depth tested (less or equal)
// without depth writes.
void setLaserRenderStates(quarn::graphics::Shader& shader);

} // namespace quarn::pebblewick::materials
