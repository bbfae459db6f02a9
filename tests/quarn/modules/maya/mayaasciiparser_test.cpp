/*
 * Checks how the text of a Maya ASCII scene becomes a list of commands with flags, arguments and
 * line numbers. Most tests print a parsed command with describe() and compare it with one line of
 * text, so a table row shows the whole result. The others feed the parser awkward input: streams
 * that fail or have no get area, foreign locales, and numbers out of range. The header check is
 * tested apart from parsing, since it must leave the stream where it was for the parser to follow.
 */
#include "quarn/modules/maya/mayaasciiparser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>

#include "quarn/io/binaryioexception.h"
#include "tests/quarn/modules/maya/mayatesting.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::maya::test {

namespace {

// The prefix keeps a string "1" apart from the number 1. Anything else, such as a flag without a
// value, prints as "none".
std::string describe(const MELArgument& argument)
{
    switch (argument.kind) {
    case MELArgument::KIND_STRING:
        return "s:" + argument.text;
    case MELArgument::KIND_NUMBER:
        return "n:" + argument.valueText();
    default:
        return "none";
    }
}

// "name -flag value ... | arguments" in a form a table can hold.
std::string describe(const MELCommand& command)
{
    // Flags are printed before the arguments wherever they stood in the statement, so the output
    // does not show how the two were mixed.
    std::string text = command.getName();
    for (const MELFlag& flag : command.flags)
        text += " -" + flag.name + "=" + describe(flag.value);
    text += " |";
    for (const MELArgument& argument : command.arguments)
        text += " " + describe(argument);
    return text;
}

TEST(MayaASCIIParser, StatementsBecomeFlagsAndArguments)
{
    struct Case
    {
        const char* statement;
        const char* expected;
    };
    // Whether a flag takes a value depends on the command: -s takes none in setAttr, so the -1
    // behind it is an argument, while -k takes "off". A word like -nan is a flag and nan is a
    // string, not a number. Quotes keep a path whole; without them ".", "[" and "]" split it and
    // leave "none" in between. A backslash yields the character after it, so \n becomes a plain n.
    const Case cases[] = {
        {"setAttr \".t\" -type \"double3\" 1 2 3;", "setAttr -type=s:double3 | s:.t n:1 n:2 n:3"},
        {"createNode transform -s -n \"pCube1\";", "createNode -s=none -n=s:pCube1 | s:transform"},
        {"select -ne :lambert1;", "select -ne=none | s:lambert1"},
        {"setAttr \".v\" nan;", "setAttr | s:.v s:nan"},
        {"setAttr \".v\" -nan;", "setAttr -nan=none | s:.v"},
        {"setAttr -k off \".v\";", "setAttr -k=s:off | s:.v"},
        {"setAttr -s -1 \".v\";", "setAttr -s=none | n:-1 s:.v"},
        {"setAttr \".a\" -1e-3 1e-005 1,5 .5;", "setAttr | s:.a n:-0.001 n:1e-05 n:1 none n:5"},
        {"setAttr \".s\" -type \"string\" \"a \\\"q\\\" \\n b\";", "setAttr -type=s:string | s:.s s:a \"q\" n b"},
        {"file -rdi 1 -ns \"rock\" -rfn \"rockRN\" \"levels/rock.ma\";",
         "file -rdi=n:1 -ns=s:rock -rfn=s:rockRN | s:levels/rock.ma"},
        {"connectAttr \"|group1|pCube1.iog[0]\" \":initialShadingGroup.dsm\" -na;",
         "connectAttr -na=none | s:|group1|pCube1.iog[0] s::initialShadingGroup.dsm"},
        {"connectAttr |group1|pCube1.iog[0] :initialShadingGroup.dsm;",
         "connectAttr | s:|group1|pCube1 none s:iog none n:0 none s:initialShadingGroup none s:dsm"},
        {"setAttr \".x\" (abc def) abc\"de f\";", "setAttr | s:.x s:(abc def s:abcde f"},
    };
    for (const Case& entry : cases) {
        auto parsed = command(entry.statement);
        ASSERT_TRUE(parsed) << entry.statement;
        EXPECT_EQ(entry.expected, describe(*parsed)) << entry.statement;
    }
}

TEST(MayaASCIIParser, ContinuationLinesJoinAndLinesCountEveryBreak)
{
    const std::string oneLine = "setAttr -s 2 \".vt[0:1]\" 1 2 3 4 5 6;";
    const std::string tabbed = "setAttr -s 2 \".vt[0:1]\"\n\t\t1 2 3\n\t\t4 5 6;";
    EXPECT_EQ(describe(*command(oneLine)), describe(*command(tabbed)));
    // A line break is removed, not turned into a space, so 1 and 2 join to 12. Continued
    // statements stay apart because their next line begins with a tab.
    EXPECT_EQ("setAttr | s:.a n:12", describe(*command("setAttr \".a\" 1\n2;")));

    // The statement spans lines 10 to 12 after empty lines and comments.
    for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
        std::string text = "//Maya ASCII 2008 scene";
        for (int line = 2; line <= 9; ++line)
            text += std::string(lineBreak) + (line % 3 ? "" : "// a comment");
        text += std::string(lineBreak) + "createNode transform" + lineBreak + "\t-n \"a\"" + lineBreak + "\t-p \"b\";";
        MELCommandList commands = parse(text);
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(12, commands[0]->line) << "line breaks " << (lineBreak[0] == '\n' ? "LF" : lineBreak[1] ? "CRLF" : "CR");
        EXPECT_EQ("createNode -n=s:a -p=s:b | s:transform", describe(*commands[0]));
    }
}

TEST(MayaASCIIParser, CommentsAndUnknownStatementsAreDropped)
{
    MELCommandList commands = parse("//Maya ASCII 2008 scene\n//Name: level.ma\n//Codeset: 1252\n"
                                    "requires maya \"2008\";\ncurrentUnit -l centimeter;\n"
                                    "createNode mesh -n \"m\"; // trailing comment\nparent -s a b;\n"
                                    "setAttr \".a\" \"x;y\";\n");
    // Five statements go in, but requires, currentUnit and parent are not known commands and leave
    // no entry.
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ("createNode -n=s:m | s:mesh", describe(*commands[0]));
    EXPECT_EQ(6, commands[0]->line);
    // A ";" inside quotes ends the statement; the trailing comment joins the next statement's text.
    EXPECT_EQ("setAttr | s:.a s:x", describe(*commands[1]));

    // Text without a statement gives an empty list and no error.
    EXPECT_TRUE(parse("").empty());
    EXPECT_TRUE(parse("//Maya ASCII\n// only comments\n\n").empty());
    EXPECT_TRUE(parse("   \n\t ").empty());
}

TEST(MayaASCIIParser, HeaderCheckLeavesTheStreamWhereItWas)
{
    std::istringstream scene("  \n//Maya ASCII 2008 scene\ncreateNode mesh;");
    // Puts the position in the middle of the header. The check still has to look from the start of
    // the stream, skip the blanks there, and come back to 10.
    scene.seekg(10);
    EXPECT_TRUE(isMayaASCII(scene));
    EXPECT_EQ(10, scene.tellg());

    // A header that comes after a statement does not count.
    std::istringstream late("createNode mesh;\n//Maya ASCII");
    EXPECT_FALSE(isMayaASCII(late));
    std::istringstream shortText("//May");
    EXPECT_FALSE(isMayaASCII(shortText));
    // This text ends before the header is complete, so the read runs into the end and the stream
    // keeps its fail state. The next case differs at a character well before the end and stays
    // good.
    EXPECT_TRUE(shortText.fail());
    std::istringstream other("//Mayb ASCII");
    EXPECT_FALSE(isMayaASCII(other));
    EXPECT_TRUE(other.good());
}

TEST(MayaASCIIParser, ReadFailureThrowsAndKeepsTheCommandsSoFar)
{
    // A buffer that gives out half-way through the second statement.
    class FailingBuffer : public std::streambuf
    {
    public:
        // The get area points into the buffer's own copy of the text, so the text lives as long as
        // the buffer.
        explicit FailingBuffer(std::string text) : m_text(std::move(text))
        {
            setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
        }

    protected:
        // Called once the text is used up, where a normal buffer would report the end.
        int_type underflow() override { throw std::runtime_error("disk gone"); }

    private:
        std::string m_text;
    };
    FailingBuffer buffer("createNode mesh -n \"a\";\ncreateNode mesh -n");
    std::istream stream(&buffer);
    MELCommandList commands;
    EXPECT_THROW(parseMayaASCII(commands, stream), quarn::io::FileReadException);
    // The first statement was complete before the failure and stays in the caller's list; the
    // unfinished second one is not added.
    EXPECT_EQ(1u, commands.size());
}

TEST(MayaASCIIParser, AStreamWithoutABufferIsReadWhole)
{
    // Hands out one character at a time and keeps no get area, so it never
    // says that anything is waiting.
    class UnbufferedBuffer : public std::streambuf
    {
    public:
        explicit UnbufferedBuffer(std::string text) : m_text(std::move(text)) {}

    protected:
        // Looks at the next character without moving on, whereas uflow() below consumes it. The
        // conversion keeps a byte of 0xFF from being taken for the end.
        int_type underflow() override { return m_at < m_text.size() ? traits_type::to_int_type(m_text[m_at]) : eof(); }
        int_type uflow() override { return m_at < m_text.size() ? traits_type::to_int_type(m_text[m_at++]) : eof(); }
        // With no get area, putting back a character ends up here. It steps back whatever
        // character is passed, and not_eof makes the result a success even when that is the end
        // marker.
        int_type pbackfail(int_type c) override
        {
            if (m_at == 0)
                return eof();
            --m_at;
            return traits_type::not_eof(c);
        }
        // Also answers tellg(), which asks for an offset of 0 from the current position. The
        // header check needs this to return to where it began.
        pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override
        {
            const off_type base = direction == std::ios_base::beg   ? 0
                                  : direction == std::ios_base::cur ? off_type(m_at)
                                                                    : off_type(m_text.size());
            m_at = std::size_t(base + offset);
            return pos_type(off_type(m_at));
        }
        pos_type seekpos(pos_type position, std::ios_base::openmode mode) override
        {
            return seekoff(off_type(position), std::ios_base::beg, mode);
        }

    private:
        static int_type eof() { return traits_type::eof(); }
        std::string m_text;
        std::size_t m_at = 0;
    };
    UnbufferedBuffer buffer("//Maya ASCII 2008 scene\ncreateNode transform -n \"a\";\n"
                            "createNode mesh -n \"b\"\n\t-p \"a\";\n");
    std::istream stream(&buffer);
    ASSERT_TRUE(isMayaASCII(stream));
    MELCommandList commands;
    parseMayaASCII(commands, stream);
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ("createNode -n=s:a | s:transform", describe(*commands[0]));
    EXPECT_EQ("createNode -n=s:b -p=s:a | s:mesh", describe(*commands[1]));
    EXPECT_EQ(4, commands[1]->line);
}

TEST(MayaASCIIParser, ArgumentsOfAStoredStatement)
{
    auto setAttr = createMELCommand("setAttr");
    // The command name is already taken off and there is no ";", so the end of the stream has to
    // finish the last number.
    std::istringstream rest("\".tx\" -type \"double\" 4.25");
    parseArguments(rest, *setAttr);
    EXPECT_EQ("setAttr -type=s:double | s:.tx n:4.25", describe(*setAttr));
}

// Number words must not follow the process locale: a German one reads "1.5" as 1.
TEST(MayaASCIIParser, NumbersIgnoreTheProcessLocale)
{
    std::filesystem::path directory = quarn::test::freshScratchDirectory("quarn_maya_locale");
    // With a null pointer this asks for the current locale and changes nothing. The answer is
    // copied because a later setlocale call may overwrite it.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (!german) {
        // No German locale installed: compile one into the scratch folder.
        std::string command = "localedef -i de_DE -f UTF-8 '" + (directory / "de_DE.UTF-8").string() +
                              "' >/dev/null 2>&1";
        // localedef can return an error code for mere warnings and still write the locale, so the
        // result on disk counts as well.
        if (std::system(command.c_str()) == 0 || std::filesystem::exists(directory / "de_DE.UTF-8")) {
            // Tells the C library to look for locales in the scratch folder. It is set for one
            // call, so later lookups are not affected.
            setenv("LOCPATH", directory.c_str(), 1);
            german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
            unsetenv("LOCPATH");
        }
    }
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // The C++ global locale is separate from the C one and is switched too. Streams created from
    // here on use the comma, and the locale takes over the facet, so nothing deletes it here.
    std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new Comma));

    auto setAttr = command("setAttr \".a\" 1.5 -2.25e1;");
    // The text is made while both locales are still in force, so writing numbers is tested along
    // with reading them.
    std::string text = setAttr ? setAttr->getText() : std::string();

    // Everything is put back before the first ASSERT, which would leave the function on failure
    // and pass the locales on to later tests.
    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, previous.c_str());
    std::filesystem::remove_all(directory);

    ASSERT_TRUE(setAttr);
    // Argument 0 is ".a", so the numbers start at 1.
    EXPECT_DOUBLE_EQ(1.5, setAttr->arguments[1].number);
    EXPECT_DOUBLE_EQ(-22.5, setAttr->arguments[2].number);
    EXPECT_EQ("setAttr .a 1.5 -22.5", text);
    // Comes last so that the checks above have run even where no German locale could be had.
    if (!german)
        GTEST_SKIP() << "no German C locale could be made; only the C++ locale was tested";
}

TEST(MayaASCIIParser, HugeAndMalformedNumbersStayDefined)
{
    // Too large a number becomes infinity with its sign, and too small a one becomes zero. Reading
    // stops at the first character that does not fit: 0x10 gives 0 and 12abc gives 12, and the
    // rest of the word makes no argument of its own, which leaves six with ".a".
    auto setAttr = command("setAttr \".a\" 1e999 -1e999 1e-999 0x10 12abc;");
    ASSERT_TRUE(setAttr);
    ASSERT_EQ(6u, setAttr->arguments.size());
    EXPECT_EQ(std::numeric_limits<double>::infinity(), setAttr->arguments[1].number);
    EXPECT_EQ(-std::numeric_limits<double>::infinity(), setAttr->arguments[2].number);
    EXPECT_EQ(0.0, setAttr->arguments[3].number);
    EXPECT_EQ(0.0, setAttr->arguments[4].number);
    EXPECT_EQ(12.0, setAttr->arguments[5].number);
}

} // namespace

} // namespace quarn::maya::test
