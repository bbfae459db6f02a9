#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "quarn/io/parseexception.h"

namespace quarn::io {

// Failure of the lexer: names the token read, the kind expected, the line and the source.
class LexerException : public ParseException
{
public:
    LexerException(const std::string& message, const std::string& source, int lineNumber, const char* file,
                   int line, const char* function)
        : ParseException(message, file, line, function)
    {
        setFileName(source);
        setLineNumber(lineNumber);
    }
};

// Splits a line-oriented text into tokens that a reader consumes with typed expectations.
class Lexer
{
public:
    enum TokenType
    {
        TOKEN_END = -1,
        TOKEN_NONE = 0,
        TOKEN_NAME = 1,
        TOKEN_NUMBER = 2,
        TOKEN_OPERATOR = 3
    };

    // Any type other than the named ones is the code of a single character.
    struct Token
    {
        int type = TOKEN_NONE;
        int line = 0;
        std::string text;
        double number = 0.0;
        int depth = 0;
    };

    explicit Lexer(const std::string& name = std::string()) : m_name(name) {}

    void tokenize(std::istream& stream);

    Token eatToken();
    // The next token without taking it: the end token once all are taken.
    const Token& peekToken() const;
    std::string expectName();
    double readNumber();
    int readInteger();
    std::string restOfLine();

    const std::vector<Token>& getTokens() const { return m_tokens; }
    const std::string& getName() const { return m_name; }

    static std::string describe(const Token& token);

private:
    void scanLine(const std::string& line, int lineNumber, int& depth);
    [[noreturn]] void fail(const Token& token, int expectedType, const char* file, int line,
                           const char* function) const;

    std::vector<Token> m_tokens;
    std::size_t m_current = 0;
    std::string m_name;
};

std::ostream& operator<<(std::ostream& stream, const Lexer::Token& token);

} // namespace quarn::io
