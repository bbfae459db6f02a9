/*
 * Runs short scripts through the lexer and checks the token list, the calls that consume it and
 * the exact failure text. One helper tokenizes a string and hands back the lexer, positioned at
 * the first token; another turns a lexer failure into its message. Unbalanced braces and bad
 * characters already fail while tokenizing, the other failures only when a token is read as
 * something it is not.
 */
#include "quarn/core/debug/stacktrace.h"
#include "quarn/io/lexer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/io/binaryioexception.h"

namespace {

using quarn::io::Lexer;
using quarn::io::LexerException;

// The name is the source that failure messages quote. Text that cannot be tokenized throws from
// here, before the caller has a lexer.
Lexer lex(const std::string& text, const std::string& name = "scene.lws")
{
    Lexer lexer(name);
    std::istringstream stream(text);
    lexer.tokenize(stream);
    return lexer;
}

// Catches LexerException only, so an exception of an unrelated type still fails the test. "no
// failure" equals none of the expected messages.
template <class Call>
std::string failureOf(Call call)
{
    try {
        call();
    } catch (const LexerException& error) {
        return error.getMessage();
    }
    return "no failure";
}

TEST(Lexer, TypedTokensOfOneLine)
{
    Lexer lexer = lex("name \"a b\" 12.5e1 -3 { x } ;");
    struct Expected
    {
        // Either one of the named constants or, for punctuation, the character itself, such as
        // '{'.
        int type;
        std::string text;
        double number;
        // An opening brace already counts itself and a closing one no longer does: '{' and x have
        // depth 1, '}' has 0.
        int depth;
    };
    // The minus is a token of its own, so -3 gives two tokens and the sign is joined to the number
    // only on reading. The quotes are stripped and keep "a b" one name.
    const Expected expected[] = {
        {Lexer::TOKEN_NAME, "name", 0, 0}, {Lexer::TOKEN_NAME, "a b", 0, 0},  {Lexer::TOKEN_NUMBER, "12.5e1", 125, 0},
        {Lexer::TOKEN_OPERATOR, "-", 0, 0}, {Lexer::TOKEN_NUMBER, "3", 3, 0}, {'{', "{", 0, 1},
        {Lexer::TOKEN_NAME, "x", 0, 1},    {'}', "}", 0, 0},                  {';', ";", 0, 0},
        {Lexer::TOKEN_END, "", 0, 0},
    };
    const auto& tokens = lexer.getTokens();
    ASSERT_EQ(std::size(expected), tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(expected[i].type, tokens[i].type) << i;
        EXPECT_EQ(expected[i].text, tokens[i].text) << i;
        EXPECT_DOUBLE_EQ(expected[i].number, tokens[i].number) << i;
        EXPECT_EQ(expected[i].depth, tokens[i].depth) << i;
    }
    // The end token lies one line past the text: one line gives 2, the empty script in the next
    // test gives 1.
    EXPECT_EQ(2, tokens.back().line);
}

TEST(Lexer, LinesIdentifiersAndCharacters)
{
    Lexer empty = lex("");
    ASSERT_EQ(1u, empty.getTokens().size());
    EXPECT_EQ(Lexer::TOKEN_END, empty.getTokens()[0].type);
    EXPECT_EQ(1, empty.getTokens()[0].line);

    Lexer lexer = lex("Object_1 : \"open\n= 7x\n\xFF");
    const auto& tokens = lexer.getTokens();
    ASSERT_EQ(8u, tokens.size());
    EXPECT_EQ("Object_1", tokens[0].text);
    EXPECT_EQ(':', tokens[1].type);
    EXPECT_EQ("open", tokens[2].text); // an unclosed quote takes the rest of the line
    EXPECT_EQ('=', tokens[3].type);
    EXPECT_EQ(2, tokens[3].line);
    // A number ends at the first character that cannot belong to it, so 7x splits in two without a
    // blank.
    EXPECT_EQ("7", tokens[4].text);
    EXPECT_EQ("x", tokens[5].text);
    EXPECT_EQ(-1, tokens[6].type); // a 0xFF byte reads as the end of the script
    // Takes tokens 0 to 5. The seventh call meets the -1 token and throws, although the regular
    // end token is still behind it.
    for (int i = 0; i < 6; ++i)
        lexer.eatToken();
    try {
        lexer.eatToken();
        ADD_FAILURE() << "no exception";
    } catch (const quarn::io::FileReadException& e) {
        EXPECT_EQ("quarn::io::Lexer::eatToken", e.getStackTrace()->getFrames().front().description);
    }
}

TEST(Lexer, ConsumingOperations)
{
    Lexer lexer = lex("Name - 3 4.000001 -1.9999999 a = 1\nnext");
    EXPECT_EQ("Name", lexer.expectName());
    EXPECT_DOUBLE_EQ(-3.0, lexer.readNumber());
    // A tiny fraction is tolerated and then cut toward zero: 4.000001 gives 4, and -1.9999999
    // gives -1 rather than -2.
    EXPECT_EQ(4, lexer.readInteger());
    EXPECT_EQ(-1, lexer.readInteger());
    // The token texts are joined without their blanks, and the line change stops the call before
    // next.
    EXPECT_EQ("a=1", lexer.restOfLine());
    // Peeking takes nothing: the same token comes twice, then from eatToken.
    EXPECT_EQ("next", lexer.peekToken().text);
    EXPECT_EQ(2, lexer.peekToken().line);
    EXPECT_EQ("next", lexer.eatToken().text);
    EXPECT_EQ(Lexer::TOKEN_END, lexer.peekToken().type);
    EXPECT_EQ(Lexer::TOKEN_END, Lexer().peekToken().type);
    try {
        lexer.eatToken();
        FAIL() << "eatToken passed the end";
    } catch (const quarn::io::FileReadException& error) {
        EXPECT_EQ("scene.lws", error.getFileName());
    }
}

TEST(Lexer, FailuresNameTokenExpectationLineAndSource)
{
    EXPECT_EQ("Read token operator, but expected numerical value! (in 'scene.lws', line 1)", failureOf([] {
                  Lexer lexer = lex("- x");
                  lexer.readNumber();
              }));
    EXPECT_EQ("Read token numerical value, but expected name ('')! (in 'scene.lws', line 2)", failureOf([] {
                  Lexer lexer = lex("\n5");
                  lexer.expectName();
              }));
    for (const char* text : {"4.5", "-2.5"}) {
        // In "-2.5" the minus and the number are two tokens. The check below meets the number
        // first, so the minus stays consumed after the failure.
        Lexer lexer = lex(text);
        EXPECT_EQ("Read token numerical value, but expected none! (in 'scene.lws', line 1)",
                  failureOf([&] { lexer.readInteger(); }));
        EXPECT_EQ(Lexer::TOKEN_NUMBER, lexer.eatToken().type); // the number was given back
    }
    EXPECT_EQ("Read token end of script, but expected none! (in 'scene.lws', line 3)",
              failureOf([] { lex("{\n{ }\n"); }));
    EXPECT_EQ("Read token '}', but expected none! (in 'scene.lws', line 1)", failureOf([] { lex("}"); }));
    // The explicit length of 3 keeps the zero byte, which a plain C string would end at. The
    // message quotes that byte raw.
    EXPECT_EQ("Bad token (" + std::string(1, '\0') + ") (in 'scene.lws', line 1)",
              failureOf([] { lex(std::string("a \0", 3)); }));
    EXPECT_EQ("Read token end of script, but expected none!", failureOf([] { lex("{", ""); }));
    // A whole number, but far beyond the range of an int, so it is refused just as a fraction is.
    EXPECT_EQ("Read token numerical value, but expected none! (in 'scene.lws', line 1)",
              failureOf([] {
                  Lexer lexer = lex("1e300");
                  lexer.readInteger();
              }));
}

} // namespace
