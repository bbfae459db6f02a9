#pragma once

#include <string>
#include <vector>

namespace quarn::cg {

enum TokenKind
{
    TOKEN_IDENTIFIER,
    TOKEN_INT,
    TOKEN_FLOAT,
    TOKEN_STRING,
    TOKEN_PUNCT,
    TOKEN_HASH,   // '#' at the start of a line: a preprocessor directive follows
    TOKEN_END
};

// One token of Cg text. The location names the file (index into the source
// names of the compilation) and the line, for the listing.
struct Token
{
    TokenKind kind = TOKEN_END;
    std::string text;
    int file = 0;
    int line = 0;
    bool startOfLine = false;
    bool spaceBefore = false;  // whitespace or a comment precedes it

    bool is(const char* punct) const { return kind == TOKEN_PUNCT && text == punct; }
    bool isWord(const char* word) const { return kind == TOKEN_IDENTIFIER && text == word; }
};

using TokenList = std::vector<Token>;

} // namespace quarn::cg
