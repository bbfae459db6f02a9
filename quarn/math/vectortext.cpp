/*
 * Parses a Vector from text, starting from the default and overwriting each component that can be
 * read.
 */
#include "quarn/math/vectortext.h"

#include <sstream>

namespace quarn::core {

template <>
quarn::math::Vector fromString<quarn::math::Vector>(const std::string& text,
                                                    const quarn::math::Vector& defaultValue)
{
    quarn::math::Vector result = defaultValue;
    std::istringstream stream(text);
    float* const components[3] = {&result.x, &result.y, &result.z};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            stream.ignore(1);
        // A failed extraction would store 0; keep the default instead.
        float value = 0.0f;
        // A failed stream stays failed, so "1, x, 3" gives x = 1 and the default's y and z.
        if (stream >> value)
            *components[i] = value;
    }
    return result;
}

} // namespace quarn::core
