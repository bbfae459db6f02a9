#pragma once

#include <string>
#include <vector>

namespace quarn::io {

// "*" matches any run of characters, separators included; "?" any one character.
bool matchesWildcard(const char* text, const char* pattern);
bool matchesWildcard(const std::string& text, const std::string& pattern);
bool endsWith(const std::string& text, const std::string& suffix, bool caseSensitive);
void splitString(const std::string& text, const std::string& separators, std::vector<std::string>& pieces);

// Key order of path maps: byte-wise, with characters taken as signed.
struct PathLess
{
    bool operator()(const std::string& left, const std::string& right) const;
};

} // namespace quarn::io
