#pragma once

#include <cstdint>

namespace quarn::graphics {

// Declares the primitive types shared by index and vertex buffers. The low
// bits say what is drawn (1 triangles, 2 lines, 4 points), the high bits how
// the indices are read (8 list, 16 strip, 32 fan).
class PrimitiveTypeContainer
{
public:
    enum Type : std::int32_t {
        POINT_LIST = 12,
        LINE_LIST = 10,
        LINE_STRIP = 18,
        TRIANGLE_LIST = 9,
        TRIANGLE_STRIP = 17,
        TRIANGLE_FAN = 33
    };

    static constexpr std::int32_t TRIANGLE_BIT = 1;

    static bool isTriangleType(std::int32_t type) { return (type & TRIANGLE_BIT) != 0; }
    // Indices one primitive advances by when walking indexed data.
    static std::uint32_t indicesPerPrimitive(std::int32_t type);
    // The word of diagnostic dumps ("trianglelist", ...); empty for others.
    static const char* typeWord(std::int32_t type);
};

// The three vertex indices of primitive k of unindexed vertices drawn as the
// type; other types leave the output as it was. Callers step k and flip the
// parity per primitive.
void sequentialTriangle(std::int32_t type, std::uint32_t k, bool oddParity, std::uint32_t triangle[3]);

} // namespace quarn::graphics
