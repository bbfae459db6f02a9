/*
 * Helpers for matching, splitting, ordering and parsing strings. They keep no state between calls,
 * but the case-blind suffix test and the number parsing follow the global locale.
 */
#include "quarn/io/textutil.h"

#include <locale>
#include <sstream>

namespace quarn::io {

bool matchesWildcard(const char* text, const char* pattern)
{
    if (!text || !pattern)
        return false;
    // Greedy walk that remembers only the last "*": on a mismatch that star
    // swallows one more character. A later star makes earlier choices final,
    // so the cost stays within text length times pattern length.
    const char* star = nullptr;
    // Where the text is taken up again after a mismatch. For "abcbd" and "a*bd" it starts at the
    // first "b"; "c" then fails against "d", so the star swallows "b" and next "c", and the final
    // "bd" matches.
    const char* resume = nullptr;
    while (*text) {
        // The star is tested before equality, so a "*" in the text cannot use up the pattern's
        // star as a plain character.
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' || (*pattern && *pattern == *text)) {
            ++pattern;
            ++text;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up and the stars left over match nothing, so an empty text matches "*" as
    // well as an empty pattern.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool matchesWildcard(const std::string& text, const std::string& pattern)
{
    return matchesWildcard(text.c_str(), pattern.c_str());
}

bool endsWith(const std::string& text, const std::string& suffix, bool caseSensitive)
{
    // An empty suffix counts as no match, even for an empty text.
    if (suffix.empty() || suffix.size() > text.size())
        return false;
    std::size_t start = text.size() - suffix.size();
    if (caseSensitive)
        return text.compare(start, suffix.size(), suffix) == 0;
    std::locale locale;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(text[start + i], locale) != std::tolower(suffix[i], locale))
            return false;
    }
    return true;
}

// Appends to pieces without clearing it. Runs of separators yield no empty pieces: ";a;;b" split
// at ";" adds "a" and "b".
void splitString(const std::string& text, const std::string& separators, std::vector<std::string>& pieces)
{
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        std::size_t end = text.find_first_of(separators, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
    }
}

bool PathLess::operator()(const std::string& left, const std::string& right) const
{
    std::size_t count = left.size() < right.size() ? left.size() : right.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Bytes from 0x80 up are negative here and sort before ASCII: 0xE9 is -23 and comes before
        // "a" (97).
        auto a = static_cast<signed char>(left[i]);
        auto b = static_cast<signed char>(right[i]);
        if (a != b)
            return a < b;
    }
    // With equal beginnings the shorter string comes first, and equal strings are not less than
    // each other, as a map's order requires.
    return left.size() < right.size();
}

namespace {

// "12ab" gives 12 in decimal and 4779 in hexadecimal; "x" gives the initial value.
template <class T> T parseNumber(const std::string& text, T initial, bool hexadecimal)
{
    std::istringstream in(text);
    if (hexadecimal)
        in >> std::hex;
    T value{};
    // A failed read stores 0 or a limit, never the initial value.
    return in >> value ? value : initial;
}

} // namespace

unsigned parseUnsigned(const std::string& text, unsigned initial, bool hexadecimal)
{
    return parseNumber(text, initial, hexadecimal);
}

int parseInt(const std::string& text, int initial)
{
    return parseNumber(text, initial, false);
}

} // namespace quarn::io
