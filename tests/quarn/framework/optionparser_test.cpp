/*
 * Feeds OptionParser short argument lists and checks what comes out: values reported to handlers,
 * entries left in an OptionMap, and the warnings, exceptions and printed usage. RecordingHandler
 * does both handler jobs, declaring options when it is added and turning reported values into
 * text. Adding a handler already reports defaults, so tests that care only about parsing clear
 * heard first. The Logger is shared by the whole process, so tests that touch it undo their sink
 * or verbosity at the end.
 */
#include "quarn/framework/optionparser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/framework/optionhandler.h"
#include "tests/support/scratchdirectory.h"

namespace {

using quarn::framework::OptionHandler;
using quarn::framework::OptionMap;
using quarn::framework::OptionParser;

// Declares the options of the game's display and settings it needs here and
// records every value it is handed as "name=value".
class RecordingHandler : public OptionHandler
{
public:
    // The default list is deliberately not in name order, which lets the first test tell name
    // order from declaration order.
    explicit RecordingHandler(std::vector<std::string> declare = {"fb", "width", "dialog", "display", "name"})
        : m_declare(std::move(declare))
    {
    }

    // Known names get a fixed type and default; any other name, such as "name", becomes a string
    // option without a default.
    void declareOptions(OptionParser& parser) override
    {
        for (const std::string& name : m_declare) {
            if (name == "fb")
                parser.addIntOptionWithDefault("fb", 500);
            else if (name == "width")
                parser.addIntOption("width");
            else if (name == "dialog")
                parser.addBoolOption("dialog");
            else if (name == "sleep")
                parser.addBoolOptionWithDefault("sleep", true);
            else if (name == "display")
                parser.addStringOptionWithDefault("display", "opengl");
            else
                parser.addStringOption(name);
        }
    }

    // The type decides what value points to: a bool, a pointer to a C string, or otherwise an int.
    // Strings come with one more level of indirection, so casting straight to const char* would
    // read the pointer's own bytes as text.
    void handleOption(const char* name, int type, const void* value, OptionMap&) override
    {
        std::string text;
        if (type == OptionParser::OPTION_BOOL)
            text = *static_cast<const bool*>(value) ? "true" : "false";
        else if (type == OptionParser::OPTION_STRING)
            text = *static_cast<const char* const*>(value);
        else
            text = std::to_string(*static_cast<const int*>(value));
        heard.push_back(std::string(name) + "=" + text);
    }

    // Grows across declarations and parses until a test clears it.
    std::vector<std::string> heard;

private:
    std::vector<std::string> m_declare;
};

// The list holds no program name: its first element is already parsed as an argument. An empty
// list gives a count of 0.
void parse(OptionParser& parser, OptionMap& map, std::vector<const char*> arguments)
{
    parser.parseArgs(static_cast<int>(arguments.size()), arguments.data(), map);
}

TEST(OptionParserTest, AHandlerIsToldTheDefaultsWhenAddedAndNothingMoreWithoutArguments)
{
    OptionParser parser;
    RecordingHandler handler;
    parser.addOptionHandler(&handler);
    // Only options with a default are reported on adding, so width, dialog and name stay silent.
    // The order is by name: display comes before fb although fb was declared first.
    EXPECT_EQ(handler.heard, (std::vector<std::string>{"display=opengl", "fb=500"}));
    handler.heard.clear();
    OptionMap map;
    parse(parser, map, {});
    EXPECT_TRUE(handler.heard.empty());
    // Defaults reach the map even without arguments, while a bool option without a default has no
    // entry at all.
    EXPECT_EQ(map.find("fb")->intValue, 500);
    EXPECT_FALSE(map.contains("dialog"));
}

TEST(OptionParserTest, ValuesInTheirWrittenForms)
{
    // heard lists the reported values in order; plain lists the arguments that are not options and
    // end up in the map.
    struct Case
    {
        std::vector<const char*> arguments;
        std::vector<std::string> heard;
        std::vector<std::string> plain;
    };
    // A value may follow an equals sign or a space inside one argument, but not in the next one:
    // "--fb", "200" gives fb its default 500 and leaves 200 as a plain argument. Further spaces
    // and equals signs vanish, so "a b=c" becomes abc. Integers take their leading digits, 12px
    // giving 12 and abc giving 0. The word default restores 500 for fb, but width has no default
    // and reports its current 7 again. An empty argument is dropped, while a single dash counts as
    // plain.
    const Case cases[] = {
        {{"--fb=200"}, {"fb=200"}, {}},
        {{"-fb=200"}, {"fb=200"}, {}},
        {{"--fb 200"}, {"fb=200"}, {}},
        {{"--fb", "200"}, {"fb=500"}, {"200"}},
        {{"--name=a b=c"}, {"name=abc"}, {}},
        {{"--width=abc"}, {"width=0"}, {}},
        {{"--width=12px"}, {"width=12"}, {}},
        {{"--fb=200", "--fb=default"}, {"fb=200", "fb=500"}, {}},
        {{"--width=7", "--width=default"}, {"width=7", "width=7"}, {}},
        {{"--display="}, {"display=opengl"}, {}},
        {{"-", "", "level1"}, {}, {"-", "level1"}},
        {{"--dialog"}, {"dialog=true"}, {}},
        {{"--dialog=yes", "--dialog=no"}, {"dialog=true", "dialog=false"}, {}},
        {{"--unknown=1", "--"}, {}, {}},
    };
    for (const Case& test : cases) {
        OptionParser parser;
        RecordingHandler handler;
        parser.addOptionHandler(&handler);
        // Drops the defaults reported on adding; otherwise each result would begin with
        // display=opengl and fb=500.
        handler.heard.clear();
        OptionMap map;
        parse(parser, map, test.arguments);
        std::string first = test.arguments.empty() ? "" : test.arguments[0];
        EXPECT_EQ(handler.heard, test.heard) << first;
        EXPECT_EQ(std::vector<std::string>(map.arguments().begin(), map.arguments().end()), test.plain) << first;
    }
}

TEST(OptionParserTest, BoolOptionsStandInTheMapOnlyWhileOn)
{
    OptionParser parser;
    RecordingHandler handler;
    parser.addOptionHandler(&handler);
    OptionMap map;
    parse(parser, map, {"--dialog"});
    EXPECT_TRUE(map.contains("dialog"));
    // The same map is used again, so switching the option off must leave no entry rather than one
    // holding false.
    parse(parser, map, {"--dialog=no"});
    EXPECT_FALSE(map.contains("dialog"));
}

TEST(OptionParserTest, UnknownOptionsAreWarnedAboutAndParsingGoesOn)
{
    std::ostringstream warnings;
    quarn::core::Logger::instance().addSink(quarn::core::Logger::LOG_WARNING, warnings.rdbuf());
    OptionParser parser;
    RecordingHandler handler;
    parser.addOptionHandler(&handler);
    handler.heard.clear();
    OptionMap map;
    parse(parser, map, {"--", "--colour=red", "--fb=1"});
    // The logger outlives this test but the stream buffer does not, so the sink has to come off
    // before the stream is destroyed.
    quarn::core::Logger::instance().removeSink(warnings.rdbuf(), quarn::core::Logger::LOG_WARNING);
    // A bare "--" is reported under the name '-', and an option with a value is reported without
    // the value.
    EXPECT_NE(warnings.str().find("Ignoring unknown option '-'!"), std::string::npos) << warnings.str();
    EXPECT_NE(warnings.str().find("Ignoring unknown option 'colour'!"), std::string::npos);
    EXPECT_EQ(handler.heard, (std::vector<std::string>{"fb=1"}));
}

TEST(OptionParserTest, ABadBoolWordThrowsAfterTheArgumentsBeforeItTookEffect)
{
    OptionParser parser;
    RecordingHandler handler;
    parser.addOptionHandler(&handler);
    handler.heard.clear();
    OptionMap map;
    try {
        // Arguments take effect one by one: fb=3 is reported, TRUE in capitals is rejected, and
        // fb=4 is not reached.
        parse(parser, map, {"--fb=3", "--dialog=TRUE", "--fb=4"});
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& exception) {
        EXPECT_EQ(exception.getMessage(), "Invalid bool value string 'TRUE'!");
    }
    EXPECT_EQ(handler.heard, (std::vector<std::string>{"fb=3"}));
}

TEST(OptionParserTest, HandlersSeeTheOptionsOfThemselvesAndOfEarlierHandlersOnly)
{
    OptionParser parser;
    RecordingHandler first({"width"});
    RecordingHandler second({"name", "sleep", "width"});
    parser.addOptionHandler(&first);
    parser.addOptionHandler(&second);
    EXPECT_EQ(second.heard, (std::vector<std::string>{"sleep=true"}));
    OptionMap map;
    // The first handler hears width but not name, which only the later handler declared. The
    // second hears both, and width needs no second declaration of its own to take effect.
    parse(parser, map, {"--width=5", "--name=x"});
    EXPECT_EQ(first.heard, (std::vector<std::string>{"width=5"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"sleep=true", "width=5", "name=x"}));
}

TEST(OptionParserTest, TheFirstDeclarationOfANameHolds)
{
    OptionParser parser;
    // Both later declarations are ignored, whether their type differs or only their default does.
    parser.addIntOptionWithDefault("fb", 500).addStringOptionWithDefault("fb", "x").addIntOptionWithDefault("fb", 1);
    const OptionParser::Option& option = parser.getOptions().at("fb");
    EXPECT_EQ(option.type, OptionParser::OPTION_INT);
    EXPECT_EQ(option.intValue, 500);
}

TEST(OptionParserTest, UsageListsTheOptionsInNameOrder)
{
    OptionParser parser;
    // Declared as workdir, bake, fb but printed as bake, fb, workdir. A bool shows no placeholder,
    // and fb without a description ends right after its own.
    parser.addOption("workdir", OptionParser::OPTION_STRING, "Working directory")
        .addOption("bake", OptionParser::OPTION_BOOL, "Bake levels and quit")
        .addIntOption("fb");
    testing::internal::CaptureStdout();
    parser.printUsage();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Usage:\n  --bake Bake levels and quit\n  --fb=<value>\n  --workdir=<string> Working directory\n\n");
}

TEST(OptionParserDeathTest, HelpPrintsTheUsageAndEndsTheProcessWithZero)
{
    for (const char* argument : {"--help", "--help=false"}) {
        // The statement runs in a child process, so the exit does not end the test run. Even
        // "--help=false" prints and exits, and the empty pattern accepts whatever is on the error
        // stream.
        EXPECT_EXIT(
            {
                OptionParser parser;
                parser.addCommonOptions();
                OptionMap map;
                parse(parser, map, {argument});
            },
            testing::ExitedWithCode(0), "")
            << argument;
    }
}

TEST(OptionParserTest, LoglevelSetsTheVerbosityOrSendsTheLogToAFile)
{
    quarn::core::Logger& logger = quarn::core::Logger::instance();
    int before = logger.getVerbosity();
    OptionParser parser;
    parser.addCommonOptions();
    OptionMap map;
    parse(parser, map, {"--loglevel=debug"});
    EXPECT_EQ(logger.getVerbosity(), quarn::core::Logger::LOG_DEBUG);
    // An empty value changes nothing, so the level from the previous parse stays.
    parse(parser, map, {"--loglevel="});
    EXPECT_EQ(logger.getVerbosity(), quarn::core::Logger::LOG_DEBUG);
    parse(parser, map, {"--loglevel=Debug"}); // no verbosity word: a file name
    std::filesystem::path dir = quarn::test::freshScratchDirectory("options");
    std::string path = (dir / "out.txt").string();
    parse(parser, map, {("--loglevel=" + path).c_str()});
    // std::endl flushes the stream, which matters because the file is read back while the log is
    // still directed to it.
    QUARN_LOG(LOG_INFO) << "into the file" << std::endl;
    EXPECT_NE(quarn::test::readFile(path).find("into the file"), std::string::npos);
    // The parse of "--loglevel=Debug" created this file in the working directory.
    std::filesystem::remove("Debug");
    logger.setVerbosity(before);
}

} // namespace

namespace {

TEST(OptionParserTest, ACopyTakesTheDeclarationsAndTheirHandlers)
{
    OptionParser parser;
    RecordingHandler handler;
    parser.addOptionHandler(&handler);
    handler.heard.clear();
    // The defaults were cleared before copying, so the single fb=9 below also shows that copying
    // does not report them again.
    OptionParser copy(parser);
    OptionMap map;
    parse(copy, map, {"--fb=9"});
    EXPECT_EQ(handler.heard, (std::vector<std::string>{"fb=9"}));
    EXPECT_EQ(copy.getOptions().size(), parser.getOptions().size());
}

} // namespace
