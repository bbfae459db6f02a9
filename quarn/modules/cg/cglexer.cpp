/*
 * Turns Cg text into a flat token list in one forward pass. lexCg builds a Lexer for the call; its
 * loop looks at the character at the read position, skips blanks, comments and line continuations,
 * and hands the rest to a routine for that kind of token. The routines share the position and the
 * line counter, and the loop depends on each of them moving past what it read. Tokens also note
 * whether they start a line and whether something separates them from the previous one. No end
 * token is appended.
 */
#include "quarn/modules/cg/cglexer.h"

#include <cctype>

#include "quarn/modules/cg/cgcompileerror.h"

namespace quarn::cg {

namespace {

// The casts matter because the ctype functions are undefined for negative values, which a plain
// char holding a non-ASCII byte can have.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Longest first, so that "<<=" wins over "<<" and "<".
const char* const PUNCTUATORS[] = {
    "<<=", ">>=", "++", "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "==", "!=", "<=", ">=", "&&",
    "||", "<<", ">>", "::", "+", "-", "*", "/", "%", "=", "<", ">", "!", "~", "&", "|", "^", "?", ":", ";",
    ",", ".", "(", ")", "[", "]", "{", "}", "#"};

// Holds a view of the text, not a copy, so the caller's buffer must outlive run(). Position and
// line are not reset, so one object serves one run.
class Lexer
{
public:
    Lexer(std::string_view text, int file) : m_text(text), m_file(file) {}

    TokenList run()
    {
        TokenList tokens;
        bool startOfLine = true;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
                startOfLine = true;
                continue;
            }
            // Counts the line but leaves startOfLine alone, so a # after "a \" and a newline is
            // still plain punctuation.
            if (c == '\\' && peek(1) == '\n') {
                m_pos += 2;
                ++m_line;
                continue;
            }
            if (c == '\\' && peek(1) == '\r' && peek(2) == '\n') {
                m_pos += 3;
                ++m_line;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
                continue;
            }
            // Stops in front of the newline, so that the newline branch counts the line and sets
            // startOfLine.
            if (c == '/' && peek(1) == '/') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
                continue;
            }
            if (c == '/' && peek(1) == '*') {
                skipBlockComment();
                continue;
            }
            Token token;
            token.file = m_file;
            token.line = m_line;
            token.startOfLine = startOfLine;
            // Any skipped blank, newline or comment moves m_pos away from m_lastEnd. In "a (b" the
            // parenthesis gets true and b gets false.
            token.spaceBefore = m_pos != m_lastEnd;
            startOfLine = false;
            if (isIdentStart(c)) {
                token.kind = TOKEN_IDENTIFIER;
                size_t start = m_pos;
                while (m_pos < m_text.size() && isIdentChar(m_text[m_pos]))
                    ++m_pos;
                token.text = std::string(m_text.substr(start, m_pos - start));
            } else if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
                lexNumber(token);
            } else if (c == '"') {
                lexString(token);
            } else {
                lexPunct(token);
                if (token.text == "#" && token.startOfLine)
                    token.kind = TOKEN_HASH;
            }
            m_lastEnd = m_pos;
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

private:
    // Yields a zero character past the end, which matches none of the characters callers compare
    // it with, so they need no bounds check.
    char peek(size_t ahead) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }

    void skipBlockComment()
    {
        // m_line advances inside the comment, while the error has to name the line where it
        // opened.
        int startLine = m_line;
        m_pos += 2;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == '*' && peek(1) == '/') {
                m_pos += 2;
                return;
            }
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
        throw CgCompileError(m_file, startLine, "unterminated comment");
    }

    // Stores the number without its suffix: "1.5f" becomes TOKEN_FLOAT "1.5", "10u" becomes
    // TOKEN_INT "10" and "2h" becomes TOKEN_FLOAT "2". A float token's text may therefore lack
    // both dot and exponent.
    void lexNumber(Token& token)
    {
        size_t start = m_pos;
        bool isFloat = false;
        // Has to be tested before the decimal form, which would read the 0 of "0x1" alone, take x
        // for a suffix and reject the 1.
        if (m_text[m_pos] == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            m_pos += 2;
            while (m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
        } else {
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == '.') {
                isFloat = true;
                ++m_pos;
                while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                    ++m_pos;
            }
            if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
                size_t save = m_pos;
                ++m_pos;
                if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                    ++m_pos;
                if (m_pos < m_text.size() && isDigit(m_text[m_pos])) {
                    isFloat = true;
                    while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                        ++m_pos;
                } else {
                    // An e without digits is no exponent. Going back to it makes the check for
                    // trailing characters below reject "1e+".
                    m_pos = save;
                }
            }
        }
        std::string text(m_text.substr(start, m_pos - start));
        // Precision suffixes carry nothing once everything is float.
        if (m_pos < m_text.size()) {
            char s = m_text[m_pos];
            if (s == 'f' || s == 'F' || s == 'h' || s == 'H' || s == 'x' || s == 'X') {
                isFloat = true;
                ++m_pos;
            } else if (s == 'u' || s == 'U' || s == 'l' || s == 'L') {
                ++m_pos;
            }
        }
        if (m_pos < m_text.size() && isIdentChar(m_text[m_pos]))
            throw CgCompileError(m_file, m_line, "invalid number '" + text + m_text[m_pos] + "'");
        token.kind = isFloat ? TOKEN_FLOAT : TOKEN_INT;
        token.text = text;
    }

    void lexString(Token& token)
    {
        ++m_pos;
        std::string value;
        while (true) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                throw CgCompileError(m_file, m_line, "unterminated string");
            char c = m_text[m_pos++];
            if (c == '"')
                break;
            // Drops the backslash and takes the next character as it stands, so \" puts a quote
            // into the value and \n gives the letter n.
            if (c == '\\' && m_pos < m_text.size() && m_text[m_pos] != '\n')
                c = m_text[m_pos++];
            value += c;
        }
        token.kind = TOKEN_STRING;
        token.text = value;
    }

    void lexPunct(Token& token)
    {
        for (const char* punct : PUNCTUATORS) {
            std::string_view p(punct);
            // substr shortens its result at the end of the text, so a tail too short for the
            // punctuator just compares unequal.
            if (m_text.substr(m_pos, p.size()) == p) {
                token.kind = TOKEN_PUNCT;
                token.text = std::string(p);
                m_pos += p.size();
                return;
            }
        }
        // An unprintable byte is shown as two hex digits, high half first: the value 7 reads \x07.
        unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
        static const char* digits = "0123456789abcdef";
        std::string shown = std::isprint(c) ? std::string(1, static_cast<char>(c))
                                            : std::string("\\x") + digits[c >> 4] + digits[c & 15];
        throw CgCompileError(m_file, m_line, "unexpected character '" + shown + "'");
    }

    std::string_view m_text;
    int m_file;
    size_t m_pos = 0;
    size_t m_lastEnd = 0;
    int m_line = 1;
};

} // namespace

TokenList lexCg(std::string_view text, int file)
{
    return Lexer(text, file).run();
}

} // namespace quarn::cg
