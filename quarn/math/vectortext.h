#pragma once

#include <string>

#include "quarn/core/stringutils.h"
#include "quarn/math/vector.h"

namespace quarn::core {

// x, y and z in turn, one separator character skipped after x and after y;
// a component that cannot be read keeps the default's, and w is always the
// default's.
template <>
quarn::math::Vector fromString<quarn::math::Vector>(const std::string& text,
                                                    const quarn::math::Vector& defaultValue);

} // namespace quarn::core
