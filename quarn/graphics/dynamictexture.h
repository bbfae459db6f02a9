#pragma once

#include "quarn/graphics/texture.h"

namespace quarn::graphics {

// A texture meant to be rendered into, with a square power-of-two size.
class DynamicTexture : public Texture
{
public:
    // The edge length is 2 to the power (value + 5).
    enum Resolution : std::int32_t {
        R_64X64 = 1,
        R_128X128 = 2,
        R_256X256 = 3,
        R_512X512 = 4,
        R_1024X1024 = 5,
        R_2048X2048 = 6,
        R_4096X4096 = 7
    };

    // 512 by 512 RGB888 without mipmaps, clamped and filtered linearly.
    DynamicTexture();
    explicit DynamicTexture(const PixelFormat& format);
    DynamicTexture(const DynamicTexture& other) = default;

    virtual DynamicTexture* clone() const { return new DynamicTexture(*this); }

    // Recreates the contents at the new size in the present pixel format and
    // flags; GraphicsException for a value outside the enumeration.
    void setResolution(std::int32_t resolution);
    std::int32_t getResolution() const { return m_resolution; }

    static std::uint32_t edgeLength(std::int32_t resolution) { return 1u << (resolution + 5); }

private:
    std::int32_t m_resolution = R_512X512;
};

using DynamicTextureRefPtr = quarn::core::RefPtr<DynamicTexture>;

} // namespace quarn::graphics
