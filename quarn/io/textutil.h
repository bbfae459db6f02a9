#pragma once

#include <string>
#include <vector>

namespace quarn::io {

// "*" matches any run of characters, separators included; "?" any one character.
bool matchesWildcard(const char* text, const char* pattern);
bool matchesWildcard(const std::string& text, const std::string& pattern);
bool endsWith(const std::string& text, const std::string& suffix, bool caseSensitive);
void splitString(const std::string& text, const std::string& separators, std::vector<std::string>& pieces);

// A number read from the start of the text as a stream reads it (leading
// blanks skipped, reading stops at the first character that does not
// belong); the initial value when no number can be read.
unsigned parseUnsigned(const std::string& text, unsigned initial, bool hexadecimal = false);
int parseInt(const std::string& text, int initial);

// Key order of path maps: byte-wise, with characters taken as signed.
struct PathLess
{
    bool operator()(const std::string& left, const std::string& right) const;
};

} // namespace quarn::io
