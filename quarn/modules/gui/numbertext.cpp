/*
 * Checks typed number text and rewrites it in a standard form. The checks look at the characters
 * first and then parse to catch overflow; the canonical functions parse again and ignore that
 * result, so text that cannot be read or does not fit comes out as 0.
 */
#include "quarn/modules/gui/numbertext.h"

#include <charconv>
#include <system_error>

namespace quarn::gui::numbertext {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a float the way the validators do; false when the text overflows.
// A text too small for a float reads as 0.
bool readFloat(const std::string& text, float& value)
{
    // Set up front, so the caller has a defined value even when nothing can be read.
    value = 0.0f;
    float read = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    (void)end;
    if (error == std::errc()) {
        value = read;
        return true;
    }
    // Text without a number in it, such as a lone "-", is not an overflow: it passes and reads as
    // 0.
    if (error != std::errc::result_out_of_range)
        return true;
    // Out of range: too large when the integer part is not zero.
    for (char c : text) {
        // Digits after the point cannot make a number too large. A 1 followed by forty zeros
        // fails, while 0.1 with fifty zeros put after its point passes as 0.
        if (c == '.')
            break;
        if (c >= '1' && c <= '9')
            return false;
    }
    return true;
}

template <class T> bool readInt(const std::string& text, T& value)
{
    value = 0;
    T read = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    (void)end;
    // Integers have no "too small to show" case, so out of range is a failure in both directions.
    // With a 32-bit int, 2147483647 passes and 2147483648 fails.
    if (error == std::errc::result_out_of_range)
        return false;
    if (error == std::errc())
        value = read;
    return true;
}

} // namespace

bool isFloatText(const std::string& text)
{
    if (text.empty())
        return false;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Exponent letters are refused below, and readFloat relies on that when it judges overflow
        // by the integer part alone.
        if (isDigit(c) || (c == '-' && i == 0))
            continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    float value;
    return readFloat(text, value);
}

bool isIntText(const std::string& text, bool isUnsigned)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!isDigit(c) && !(c == '-' && i == 0 && !isUnsigned))
            return false;
    }
    if (isUnsigned) {
        unsigned int value;
        return readInt(text, value);
    }
    int value;
    return readInt(text, value);
}

std::string canonicalFloat(const std::string& text)
{
    float value;
    readFloat(text, value);
    char buffer[64];
    // Six significant digits at most, without trailing zeros: "1.50" gives "1.5" and "0.1234567"
    // gives "0.123457".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string canonicalInt(const std::string& text, bool isUnsigned)
{
    char buffer[32];
    std::to_chars_result result;
    if (isUnsigned) {
        unsigned int value;
        // Parsing and printing again drops leading zeros, so "007" becomes "7".
        readInt(text, value);
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    } else {
        int value;
        readInt(text, value);
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    return std::string(buffer, result.ptr);
}

} // namespace quarn::gui::numbertext
