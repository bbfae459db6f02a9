#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace quarn::reflect::detail {

// The plain numeric conversion, with the cases the language leaves
// undefined made definite: a floating value beyond an integer's range
// saturates (NaN gives 0), and a finite double beyond float's range gives
// the largest float of its sign.
template <class To, class From>
To numericCast(From value)
{
    if constexpr (std::is_floating_point_v<From> && std::is_integral_v<To> && !std::is_same_v<To, bool>) {
        if (std::isnan(value))
            return 0;
        // Both limits are powers of two (or zero), so they are exact in From.
        constexpr From lowest = static_cast<From>(std::numeric_limits<To>::min());
        constexpr From beyond = static_cast<From>(std::numeric_limits<To>::max() / 2 + 1) * 2;
        if (value < lowest)
            return std::numeric_limits<To>::min();
        if (value >= beyond)
            return std::numeric_limits<To>::max();
        if (std::is_unsigned_v<To> && value <= From(-1))
            return 0;
        return static_cast<To>(value);
    } else if constexpr (std::is_floating_point_v<From> && std::is_floating_point_v<To> &&
                         (sizeof(To) < sizeof(From))) {
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<To>::max())
            return value < 0 ? std::numeric_limits<To>::lowest() : std::numeric_limits<To>::max();
        return static_cast<To>(value);
    } else {
        return static_cast<To>(value);
    }
}

} // namespace quarn::reflect::detail
