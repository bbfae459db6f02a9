#pragma once

#include "quarn/core/identifier.h"

namespace quarn::pebblewick {

// Class identifiers the world model looks entities up by before those
// classes are built in their own files; each class's IDENTIFIER is the
// same value.
namespace entitytypes {
inline constexpr quarn::core::Identifier CRYSTAL("crystal");
inline constexpr quarn::core::Identifier PELLIX("pellix");
inline constexpr quarn::core::Identifier GHORM("ghorm");
inline constexpr quarn::core::Identifier ITEM("item");
inline constexpr quarn::core::Identifier TAPE("tape");
inline constexpr quarn::core::Identifier BORINGSTONE("boringstone");
inline constexpr quarn::core::Identifier DOTTIE("dottie");
} // namespace entitytypes

} // namespace quarn::pebblewick
