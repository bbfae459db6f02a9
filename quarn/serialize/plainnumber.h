#pragma once

#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace quarn::serialize {

namespace plainnumber {

// The blanks a stream skips before a number in the classic locale.
inline bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace plainnumber

// Reads one number from the front of `text`, skipping leading blanks, and
// moves `text` past it. Only the plain form a save writes is taken: digits
// with an optional minus (none for unsigned types), for floating point types
// also a fraction and an exponent, ending at a blank or the end of the text.
// For anything else (a plus sign, a number running into other characters,
// a value out of range, a bool other than 0 or 1) it returns false and leaves
// `text` alone, so the caller reads it through the stream extraction, which
// decides what such text means. Where it answers, it gives the stream's value
// bit for bit: both round decimal text correctly.
template <class T>
bool readPlainNumber(std::string_view& text, T& value)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, signed char>,
                  "characters are read as characters, not numbers");
    using plainnumber::isBlank;
    using plainnumber::isDigit;
    const char* first = text.data();
    const char* const last = first + text.size();
    while (first != last && isBlank(*first))
        ++first;
    const char* const digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last)
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars would also take "inf" and "nan", which streams refuse.
        if (!isDigit(*digits) && *digits != '.')
            return false;
    } else if (!isDigit(*digits) || (std::is_unsigned_v<T> && digits != first)) {
        return false;
    }
    T parsed{};
    std::from_chars_result result{};
    if constexpr (std::is_same_v<T, bool>) {
        unsigned long number = 0;
        result = std::from_chars(first, last, number);
        if (number > 1)
            return false;
        parsed = number != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(first, last, parsed, std::chars_format::general);
    } else {
        result = std::from_chars(first, last, parsed);
    }
    if (result.ec != std::errc() || (result.ptr != last && !isBlank(*result.ptr)))
        return false;
    value = parsed;
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    return true;
}

} // namespace quarn::serialize
