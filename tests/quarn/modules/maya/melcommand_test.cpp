/*
 * Parses short MEL snippets into commands and checks how arguments and flags are read back, what
 * the errors say and which names the factory accepts. Each test builds its own commands, so no
 * state passes between them. The error checks compare whole messages, so they also fix the order
 * in which a command is written out: name, flags, then arguments.
 */
#include "quarn/modules/maya/melcommand.h"

#include <gtest/gtest.h>

#include "quarn/modules/maya/melexception.h"
#include "tests/quarn/modules/maya/mayatesting.h"

namespace quarn::maya::test {

namespace {

TEST(MELCommand, ArgumentAccessAndItsErrors)
{
    auto setAttr = command("setAttr \".a\" 2.5 nan abc -s 4 -k off;\n");
    ASSERT_TRUE(setAttr);
    EXPECT_EQ(".a", setAttr->getStringArgument(0));
    EXPECT_DOUBLE_EQ(2.5, setAttr->getNumberArgument(1));
    EXPECT_DOUBLE_EQ(0.0, setAttr->getNumberArgument(2)) << "nan warns and reads as 0";

    // Argument 3 is the string abc and index 4 is past the end. getNumberArgument reports both
    // alike, while getStringArgument below has a message of its own for the index.
    EXPECT_EQ("Invalid MEL command: setAttr -s 4 -k off .a 2.5 nan abc",
              failureOf([&] { setAttr->getNumberArgument(3); }));
    EXPECT_EQ("Invalid MEL command: setAttr -s 4 -k off .a 2.5 nan abc",
              failureOf([&] { setAttr->getNumberArgument(4); }));
    EXPECT_EQ("Invalid argument index 4: setAttr -s 4 -k off .a 2.5 nan abc",
              failureOf([&] { setAttr->getStringArgument(4); }));
    EXPECT_EQ("Expected argument 1 to be type string, but was number!: setAttr -s 4 -k off .a 2.5 nan abc",
              failureOf([&] { setAttr->getStringArgument(1); }));

    EXPECT_EQ("Requested string argument, but was number!",
              failureOf([&] { setAttr->arguments[1].stringValue(); }));
    EXPECT_EQ("Requested number argument, but was string!",
              failureOf([&] { setAttr->arguments[0].numberValue(); }));
}

TEST(MELCommand, FlagsByShortOrLongNameFirstInFileOrder)
{
    auto createNode = command("createNode transform -name \"long\" -n \"short\" -s;");
    ASSERT_TRUE(createNode);
    // Both -name and -n answer to this pair, and -name wins because it stands first in the
    // snippet, not because of the parameter order.
    EXPECT_EQ("long", createNode->getFlagString("n", "name"));
    EXPECT_EQ("short", createNode->getFlagString("n"));
    EXPECT_EQ("", createNode->getFlagString("p", "parent"));
    EXPECT_DOUBLE_EQ(0.0, createNode->getFlagNumber("absent"));
    ASSERT_TRUE(createNode->hasFlag("s"));
    // A flag with no value after it is still present, with a value of kind none. Case matters, so
    // S finds nothing.
    EXPECT_EQ(MELArgument::KIND_NONE, createNode->hasFlag("s")->value.kind);
    EXPECT_EQ(nullptr, createNode->hasFlag("S"));
}

TEST(MELCommand, ExceptionCarriesLineAndTextCutTo60Characters)
{
    auto setAttr = command("\n\nsetAttr \".a_very_long_attribute_name_indeed\" -type \"string\"\n\t\"and a long text value\";");
    ASSERT_TRUE(setAttr);
    EXPECT_EQ(4, setAttr->line);
    std::string text = setAttr->getText();
    EXPECT_EQ(60u, text.size());
    // 21 characters up to the attribute name, 34 for the name and 5 for " and " make 60.
    EXPECT_EQ("setAttr -type string .a_very_long_attribute_name_indeed and ", text);
    try {
        setAttr->getNumberArgument(0);
        FAIL();
    } catch (const MELException& error) {
        EXPECT_EQ(4, error.getLineNumber());
        EXPECT_EQ("Invalid MEL command: " + text, error.getMessage());
    }
}

TEST(MELCommand, FactoryKnowsSixCommandsBySpelling)
{
    for (const char* name : {"file", "select", "setAttr", "addAttr", "createNode", "connectAttr"}) {
        auto made = createMELCommand(name);
        ASSERT_TRUE(made) << name;
        EXPECT_STREQ(name, made->getName());
    }
    for (const char* name : {"parent", "requires", "currentUnit", "fileInfo", "SetAttr", "setattr", ""})
        EXPECT_FALSE(createMELCommand(name)) << name;
    EXPECT_TRUE(createMELCommand("selection", 6)) << "a length cuts the name";
}

} // namespace

} // namespace quarn::maya::test
