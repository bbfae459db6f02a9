#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>

namespace quarn::pebblewick {

// English text's key to the text in the player's language.
using LanguageTable = std::map<std::uint32_t, std::wstring>;

// Where the tokenizer is, for its messages.
struct TokenPosition
{
    std::string source;
    int line = 1;
};

enum TokenResult
{
    TOKEN_END_OF_FILE = -1,
    TOKEN_CELL = 0,
    TOKEN_ROW = 1,
    TOKEN_COMMENT = 2
};

// Reads one CSV cell of UTF-8 text. Returns TOKEN_CELL after a comma or at
// the end of the input, TOKEN_ROW after a line end, TOKEN_COMMENT after a
// skipped "//" line and TOKEN_END_OF_FILE when the input held nothing more.
int readToken(std::wstring& cell, std::istream& in, TokenPosition* position = nullptr);

// Case, blanks and line feeds do not change the key.
std::uint32_t hashText(const std::string& text);

// The table's text for the English one; the English text itself when the
// table lacks it.
std::wstring translate(const LanguageTable& table, const std::string& english);

// Adds the file's texts in `game.language` to the table; only for the game
// "episode1". A file the asset manager cannot open adds nothing.
void parseLanguageTable(const std::string& path, LanguageTable& table);
// The same on text already open; source names the text in messages.
void parseLanguageTable(std::istream& in, LanguageTable& table, const std::string& language,
                        const std::string& source);

} // namespace quarn::pebblewick
