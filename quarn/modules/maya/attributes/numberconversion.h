#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

// A file number as a component of type T: integers are truncated toward zero
// and clamped, floats beyond their range become infinite.
template <class T> T convertNumber(double value)
{
    if constexpr (std::is_same_v<T, float>) {
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
            return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value > 0 ? 1 : -1));
        return static_cast<float>(value);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return toInt(value);
    } else {
        return static_cast<T>(value);
    }
}

} // namespace quarn::maya
