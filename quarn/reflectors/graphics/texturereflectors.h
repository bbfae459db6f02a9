#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of textures, shader programs, uniforms and fonts, run by
// the graphics start-up step after the pixel types.
namespace quarn::graphicsreflectors {

quarn::reflect::Type* reflectTexture();
quarn::reflect::Type* reflectDynamicTexture();
quarn::reflect::Type* reflectDepthTexture();
quarn::reflect::Type* reflectBumpMap();
quarn::reflect::Type* reflectCubeMap();
// The composed terrain texture and its layers.
quarn::reflect::Type* reflectTerrainBaseTexture();
quarn::reflect::Type* reflectShaderProgram();
quarn::reflect::Type* reflectUniforms();
quarn::reflect::Type* reflectFont();
quarn::reflect::Type* reflectRenderTarget();
quarn::reflect::Type* reflectTextureRenderTarget();

// All of the above, in order.
void reflectTextures();

} // namespace quarn::graphicsreflectors
