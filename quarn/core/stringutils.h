#pragma once

#include <sstream>
#include <string>

namespace quarn::core {

// Small text conversions used throughout the engine; none of them throws.

// Decimal text as "%d" formats it.
std::string intToString(int value);

// Text as an output string stream writes the value; a non-zero precision is
// set on the stream first (otherwise the stream's default of 6 applies).
template <class T> std::string toString(const T& value, int precision = 0)
{
    std::ostringstream stream;
    if (precision != 0)
        stream.precision(precision);
    stream << value;
    return stream.str();
}

template <class T> std::wstring toWString(const T& value)
{
    std::wostringstream stream;
    stream << value;
    return stream.str();
}

// The float read from the start of the text; the default when none can be read.
float stringToFloat(const std::string& text, float defaultValue);

// Reads a value of T from a text, keeping the default for what cannot be read.
// Only specialisations are defined, each beside the type it reads.
template <class T> T fromString(const std::string& text, const T& defaultValue);

// Case conversion and narrow/wide conversion through the global locale's
// character-type facets.
std::string toUpper(const std::string& text);
std::string toLower(const std::string& text);
std::wstring widen(const std::string& text);
// Characters without a narrow form become a blank.
std::string narrow(const std::wstring& text);

} // namespace quarn::core
