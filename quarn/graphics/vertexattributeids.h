#pragma once

#include "quarn/core/identifier.h"

// The identifiers of the thirteen fixed-function vertex attributes. Format
// texts in files, the OpenGL binding of the classic vertex arrays and the
// attribute names of shader programs all use these names, so they are
// defined here once and nowhere else.
namespace quarn::graphics::vertexattributeids {

inline constexpr quarn::core::Identifier POSITION{"position"};
inline constexpr quarn::core::Identifier NORMAL{"normal"};
inline constexpr quarn::core::Identifier COLOR{"color"};
inline constexpr quarn::core::Identifier SECONDARY_COLOR{"seccolor"};
inline constexpr quarn::core::Identifier FOG_COORD{"fogcoord"};

inline constexpr int TEXTURE_COORD_COUNT = 8;
inline constexpr quarn::core::Identifier TEXTURE_COORD[TEXTURE_COORD_COUNT] = {
    quarn::core::Identifier{"texcoord0"}, quarn::core::Identifier{"texcoord1"},
    quarn::core::Identifier{"texcoord2"}, quarn::core::Identifier{"texcoord3"},
    quarn::core::Identifier{"texcoord4"}, quarn::core::Identifier{"texcoord5"},
    quarn::core::Identifier{"texcoord6"}, quarn::core::Identifier{"texcoord7"}};

// The set 0 to 7 of a texture-coordinate identifier, or -1 for any other.
constexpr int textureCoordinateSet(quarn::core::Identifier identifier)
{
    for (int set = 0; set < TEXTURE_COORD_COUNT; ++set)
        if (TEXTURE_COORD[set] == identifier)
            return set;
    return -1;
}

// Whether the identifier is one of the thirteen above.
constexpr bool isFixedFunction(quarn::core::Identifier identifier)
{
    return identifier == POSITION || identifier == NORMAL || identifier == COLOR ||
           identifier == SECONDARY_COLOR || identifier == FOG_COORD || textureCoordinateSet(identifier) >= 0;
}

} // namespace quarn::graphics::vertexattributeids
