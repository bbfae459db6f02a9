#pragma once

#include <cstdint>

// The fixed teapot model: positions and a triangle list. The first two
// positions are not used by any triangle.
namespace quarn::fx::teapot {

constexpr std::uint32_t VERTEX_COUNT = 270;
constexpr std::uint32_t INDEX_COUNT = 1401;

extern const float VERTICES[VERTEX_COUNT][3];
extern const std::uint16_t INDICES[INDEX_COUNT];

} // namespace quarn::fx::teapot
