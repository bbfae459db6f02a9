/*
 * Builds a dynamic texture whose format is a single depth channel; the default constructor asks
 * for 0 bits.
 */
#include "quarn/graphics/depthtexture.h"

namespace quarn::graphics {

DepthTexture::DepthTexture() : DepthTexture(0) {}

DepthTexture::DepthTexture(std::uint32_t bits) : DynamicTexture(depthFormat(bits)) {}

PixelFormat DepthTexture::depthFormat(std::uint32_t bits)
{
    return PixelFormat(Channel(Channel::DEPTH, bits, Channel::TYPE_UNSIGNED));
}

} // namespace quarn::graphics
