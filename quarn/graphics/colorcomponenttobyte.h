#pragma once

#include <bit>
#include <cstdint>

namespace quarn::graphics {

// One rule for packing a float colour component into a byte wherever visuals
// and mesh tools write colours: 0 up to 0, 255 from 1, floor(x * 256) between.
// The mantissa of x + 1 holds x scaled by 2^23, so its top eight bits are the
// byte; the float rounding of x + 1 is part of the rule.
inline std::uint8_t colorComponentToByte(float x)
{
    if (!(x > 0.0f))
        return 0;
    if (x >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>((std::bit_cast<std::uint32_t>(x + 1.0f) >> 15) & 0xFF);
}

} // namespace quarn::graphics
