#pragma once

#include "quarn/graphics/dynamictexture.h"

namespace quarn::graphics {

// A dynamic texture holding depth: one unsigned DEPTH channel of the given
// bit count, where 0 leaves the depth size to the back end.
class DepthTexture : public DynamicTexture
{
public:
    DepthTexture();
    explicit DepthTexture(std::uint32_t bits);
    DepthTexture(const DepthTexture& other) = default;

    DepthTexture* clone() const override { return new DepthTexture(*this); }

    static PixelFormat depthFormat(std::uint32_t bits);
};

using DepthTextureRefPtr = quarn::core::RefPtr<DepthTexture>;

} // namespace quarn::graphics
