/*
 * Converts numbers through snprintf and string streams, and characters through the ctype facets of
 * the global locale. The character functions map one element to one element, so the result is
 * always as long as the input.
 */
#include "quarn/core/stringutils.h"

#include <cstdio>
#include <locale>

namespace quarn::core {

std::string intToString(int value)
{
    // The longest int text, "-2147483648", needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

float stringToFloat(const std::string& text, float defaultValue)
{
    // Leading blanks are skipped and text after the number is ignored, so "3.5 m" gives 3.5.
    std::istringstream stream(text);
    float value = 0.0f;
    if (stream >> value)
        return value;
    return defaultValue;
}

std::string toUpper(const std::string& text)
{
    std::string result(text);
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    facet.toupper(result.data(), result.data() + result.size());
    return result;
}

std::string toLower(const std::string& text)
{
    std::string result(text);
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    facet.tolower(result.data(), result.data() + result.size());
    return result;
}

std::wstring widen(const std::string& text)
{
    // Each byte is widened by itself; multi-byte sequences are not decoded.
    std::wstring result(text.size(), L'\0');
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(std::locale());
    facet.widen(text.data(), text.data() + text.size(), result.data());
    return result;
}

std::string narrow(const std::wstring& text)
{
    std::string result(text.size(), '\0');
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(std::locale());
    facet.narrow(text.data(), text.data() + text.size(), ' ', result.data());
    return result;
}

} // namespace quarn::core
