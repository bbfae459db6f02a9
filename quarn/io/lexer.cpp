/*
 * Breaks script text into a flat list of tokens and lets a reader take them in order. tokenize
 * goes through the stream line by line, with the brace depth carried from one line to the next,
 * and closes the list with an end token. The reading methods share one position, m_current, which
 * moves forward as tokens are accepted and never passes the end token. Errors about an unexpected
 * token go through fail, which reports the token's own line in the script.
 */
#include "quarn/io/lexer.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "quarn/io/binaryioexception.h"

namespace quarn::io {

namespace {

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads a number in the standard stream format from text at start; returns
// the count of characters it took.
std::size_t readStreamNumber(const std::string& text, std::size_t start, double& number)
{
    std::istringstream in(text.substr(start));
    in >> number;
    if (in.fail())
        number = 0.0;
    // The end state is noted before clear, because tellg returns -1 while the stream is failed. A
    // number that reaches the end of the text takes all that is left; in "1.5}" the position gives
    // 3.
    bool atEnd = in.eof();
    in.clear();
    std::streampos position = in.tellg();
    if (atEnd || position < 0)
        return text.size() - start;
    return static_cast<std::size_t>(position);
}

} // namespace

std::string Lexer::describe(const Token& token)
{
    switch (token.type) {
    case TOKEN_NONE:
        return "none";
    case TOKEN_NAME:
        return "name ('" + token.text + "')";
    case TOKEN_NUMBER:
        return "numerical value";
    case TOKEN_OPERATOR:
        return "operator";
    case TOKEN_END:
        return "end of script";
    default:
        return std::string("'") + static_cast<char>(token.type) + "'";
    }
}

std::ostream& operator<<(std::ostream& stream, const Lexer::Token& token) { return stream << Lexer::describe(token); }

void Lexer::fail(const Token& token, int expectedType, const char* file, int line, const char* function) const
{
    // The expected kind is dressed up as a token so that describe can word both halves of the
    // message. file, line and function are the place in the program, token.line the place in the
    // script.
    Token expected;
    expected.type = expectedType;
    throw LexerException("Read token " + describe(token) + ", but expected " + describe(expected) + "!", m_name,
                         token.line, file, line, function);
}

void Lexer::tokenize(std::istream& stream)
{
    m_tokens.clear();
    m_current = 0;
    int lineNumber = 1;
    int depth = 0;
    std::string line;
    while (std::getline(stream, line)) {
        scanLine(line, lineNumber, depth);
        ++lineNumber;
    }
    Token end;
    end.type = TOKEN_END;
    end.line = lineNumber;
    end.depth = depth;
    // The end token is stored before the depth check, so the list is complete even when an
    // unclosed brace raises the error.
    m_tokens.push_back(end);
    if (depth != 0)
        fail(end, TOKEN_NONE, QUARN_SOURCE_POSITION);
}

void Lexer::scanLine(const std::string& line, int lineNumber, int& depth)
{
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token token;
        // A character with no rule of its own below keeps its code as the type: "{" gives 123.
        token.type = static_cast<signed char>(c);
        token.line = lineNumber;
        token.text = std::string(1, c);
        ++i;
        if (c == '"') {
            std::size_t close = line.find('"', i);
            // A quoted text becomes a name without its quotes, and may hold spaces or be empty.
            // There are no escapes, and a missing closing quote takes the rest of the line.
            std::size_t end = close == std::string::npos ? line.size() : close;
            token.text = line.substr(i, end - i);
            token.type = TOKEN_NAME;
            i = close == std::string::npos ? line.size() : close + 1;
        } else if (c == '*' || c == '+' || c == '-' || c == '/') {
            // A sign is a token apart from its number; readNumber joins the two again.
            token.type = TOKEN_OPERATOR;
        } else if (isDigit(c)) {
            // i already stands behind the first digit, hence i - 1. At least one character is
            // taken, so the scan cannot stall.
            std::size_t taken = readStreamNumber(line, i - 1, token.number);
            token.text = line.substr(i - 1, taken);
            token.type = TOKEN_NUMBER;
            i = i - 1 + (taken > 0 ? taken : 1);
        } else if (c == '{') {
            // The depth changes before the token is stored, so both braces carry the depth that
            // follows them: in "a { b }" the tokens have 0, 1, 1 and 0.
            ++depth;
        } else if (c == '}') {
            --depth;
            if (depth < 0) {
                token.depth = depth;
                m_tokens.push_back(token);
                fail(token, TOKEN_NONE, QUARN_SOURCE_POSITION);
            }
        } else if (isLetter(c)) {
            // Digits and "_" may continue a name but not start one: "_a" gives the character token
            // "_" and then the name "a".
            while (i < line.size() && (isLetter(line[i]) || isDigit(line[i]) || line[i] == '_'))
                token.text += line[i++];
            token.type = TOKEN_NAME;
        } else if (c == '\0') {
            // A NUL is refused because its code, 0, would make it a TOKEN_NONE.
            throw LexerException("Bad token (" + token.text + ")", m_name, lineNumber, QUARN_SOURCE_POSITION);
        }
        token.depth = depth;
        m_tokens.push_back(token);
    }
}

Lexer::Token Lexer::eatToken()
{
    // The end token can be peeked at but not taken; trying to counts as reading past the end of
    // the file.
    if (m_current >= m_tokens.size() || m_tokens[m_current].type == TOKEN_END) {
        FileReadException error(QUARN_SOURCE_POSITION);
        error.setFileName(m_name);
        throw error;
    }
    return m_tokens[m_current++];
}

const Lexer::Token& Lexer::peekToken() const
{
    static const Token end{TOKEN_END, 0, std::string(), 0.0, 0};
    return m_current < m_tokens.size() ? m_tokens[m_current] : end;
}

std::string Lexer::expectName()
{
    // Before tokenize has run there is not even an end token, and at throws std::out_of_range.
    const Token& token = m_tokens.at(m_current);
    if (token.type != TOKEN_NAME)
        fail(token, TOKEN_NAME, QUARN_SOURCE_POSITION);
    ++m_current;
    return token.text;
}

double Lexer::readNumber()
{
    const Token& token = m_tokens.at(m_current);
    // Only a minus directly followed by a number token is a sign. No arithmetic is done: "3-2"
    // reads as 3, and the next call gives -2.
    if (token.type == TOKEN_OPERATOR && token.text == "-" && m_current + 1 < m_tokens.size() &&
        m_tokens[m_current + 1].type == TOKEN_NUMBER) {
        m_current += 2;
        return -m_tokens[m_current - 1].number;
    }
    if (token.type != TOKEN_NUMBER)
        fail(token, TOKEN_NUMBER, QUARN_SOURCE_POSITION);
    ++m_current;
    return token.number;
}

int Lexer::readInteger()
{
    double value = readNumber();
    // The limits are those within which dropping the fraction still fits a 32-bit int. A fraction
    // up to 0.00001 above the whole number below is let through: 5.000001 gives 5, while 5.5 and
    // 4.999999 fail.
    bool fits = value > -2147483649.0 && value < 2147483648.0;
    if (!fits || value - std::floor(value) > static_cast<double>(0.00001f)) {
        // Steps back onto the number so that the error names its line.
        --m_current;
        fail(m_tokens[m_current], TOKEN_NONE, QUARN_SOURCE_POSITION);
    }
    return static_cast<int>(value);
}

std::string Lexer::restOfLine()
{
    std::string text;
    if (m_current >= m_tokens.size())
        return text;
    // The line is that of the next token, so once a line is used up the following one is returned.
    // Texts are joined without the spaces or quotes between them: a "b c" d gives "ab cd".
    int line = m_tokens[m_current].line;
    while (m_current < m_tokens.size() && m_tokens[m_current].type != TOKEN_END &&
           m_tokens[m_current].line == line)
        text += m_tokens[m_current++].text;
    return text;
}

} // namespace quarn::io
