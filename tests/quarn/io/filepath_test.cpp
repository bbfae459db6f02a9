/*
 * Pins down the textual path rules and the string helpers of the io library, mostly with tables of
 * inputs and expected results. Paths are handled as plain text: separators are unified while
 * appending or normalizing, ".." is resolved only by the separate collapsing step, and the
 * confined join refuses whatever would leave its root. The helper tests cover wildcards, suffixes,
 * splitting, ordering and number parsing, including null, empty and overflowing input.
 */
#include "quarn/io/filepath.h"

#include <gtest/gtest.h>

#include <string>

#include "quarn/io/ioexception.h"
#include "quarn/io/textutil.h"

namespace {

using quarn::io::FilePath;

// The path in "before" is extended by "appended" and must end up as "after".
struct AppendCase
{
    std::string appended;
    std::string before;
    std::string after;
};

// A ".." is kept in a relative path but dropped directly below a root, so "a/../b" stays while
// "/../a" becomes "/a". Text from a line break onwards is cut off. A leading slash does not
// restart a path that already has content: "/c" on "a/b" gives "a/b/c".
TEST(FilePath, AppendTableHoldsRowByRow)
{
    const AppendCase cases[] = {
        {"C:\\dir\\file", "", "C:/dir/file"},
        {"C:file", "", "C:/file"},
        {"\\\\host\\share\\x", "", "//host/share/x"},
        {"a/./b", "", "a/b"},
        {"./a", "", "a"},
        {".", "", "."},
        {"./", "", "."},
        {"a/", "", "a"},
        {"a/../b", "", "a/../b"},
        {"../a", "", "../a"},
        {"/../a", "", "/a"},
        {"C:/../a", "", "C:/a"},
        {"/..", "", "/"},
        {"a//b", "", "a//b"},
        {"a\nb", "", "a"},
        {"/c", "a/b", "a/b/c"},
        {"x", ".", "x"},
        {"x", "C:", "C:/x"},
        {"/x", "//host", "//host/x"},
    };
    for (const AppendCase& row : cases) {
        std::string result = row.before;
        FilePath::append(row.appended, result);
        EXPECT_EQ(row.after, result) << "appending '" << row.appended << "' to '" << row.before << "'";
    }
}

TEST(FilePath, NormalizeAndJoin)
{
    // The explicit length keeps the embedded NUL in the string; without it the literal would end
    // at "a" and the case would test nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"/", "/"}, {"C:\\", "C:/"}, {"C:", "C:"}, {"x/", "x"}, {"\\\\srv", "//srv"},
        {"a\rb", "a"}, {std::string("a\0b", 3), "a"}, {"a\\b/c", "a/b/c"}, {"/../../x", "/x"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, FilePath::normalize(text)) << text;
    EXPECT_EQ("", FilePath::normalize(static_cast<const char*>(nullptr)));
    EXPECT_EQ("assets/textures/a.png", FilePath::join("assets", "textures\\a.png"));
    EXPECT_EQ("a", FilePath::join("", "a"));
}

TEST(FilePath, ParentsFilenamesAndExtensions)
{
    // The parent of an entry directly below a root keeps the slash, which leaves "C:/" and not
    // "C:".
    const std::pair<std::string, std::string> parents[] = {
        {"a/b/c", "a/b"}, {"/a", "/"}, {"C:/a", "C:/"}, {"//host/a", "//host/"}, {"a", ""}, {"/", ""},
    };
    for (const auto& [path, parent] : parents)
        EXPECT_EQ(parent, FilePath::getParent(path)) << path;

    // A host or a lone slash is its own name, and a trailing slash yields "/" and not the
    // directory before it.
    const std::pair<std::string, std::string> names[] = {
        {"a/b/c.txt", "c.txt"}, {"C:x", "x"}, {"//host", "//host"}, {"/", "/"}, {"a/b/", "/"},
    };
    for (const auto& [path, name] : names)
        EXPECT_EQ(name, FilePath::getFilename(path)) << path;

    // The extension is lowercased and starts after the last dot.
    EXPECT_EQ("png", FilePath::getExtension("Image.PNG"));
    EXPECT_EQ("gz", FilePath::getExtension("archive.tar.gz"));
    EXPECT_EQ("", FilePath::getExtension("README"));
    EXPECT_EQ("a.b", FilePath::removeExtension("a.b.c"));
    EXPECT_EQ("README", FilePath::removeExtension("README"));

    // A leading slash does not count as a component: "/x/a/b" loses "x", while "/a" has nothing
    // after its first component and stays as it is.
    EXPECT_EQ("b/c", FilePath::removeFirstComponent("a/b/c"));
    EXPECT_EQ("/a", FilePath::removeFirstComponent("/a"));
    EXPECT_EQ("a/b", FilePath::removeFirstComponent("/x/a/b"));
    EXPECT_EQ("abc", FilePath::removeFirstComponent("abc"));
    EXPECT_EQ("", FilePath::removeFirstComponent(""));
}

TEST(FilePath, AbsolutePaths)
{
    // A single letter with a colon needs a slash to count as absolute, but a longer name such as
    // "abc:" does not.
    for (const char* path : {"C:/x", "/x", "//h/x", "abc:"})
        EXPECT_TRUE(FilePath::isAbsolute(path)) << path;
    for (const char* path : {"", "C:", "x:", "a/b", "ab"})
        EXPECT_FALSE(FilePath::isAbsolute(path)) << path;
    EXPECT_EQ("/x", FilePath::makeAbsolute("/x"));
    EXPECT_EQ(FilePath::join(FilePath::currentDirectory(), "rel/x"), FilePath::makeAbsolute("rel/x"));
    EXPECT_TRUE(FilePath::isAbsolute(FilePath::currentDirectory()));
}

TEST(FilePath, CollapseParents)
{
    // A ".." cancels only a real name before it. In "a/../../b" the first one removes "a" and the
    // second has nothing left to remove, giving "../b". A name that merely starts with two dots,
    // like "..b", is left alone.
    const std::pair<std::string, std::string> cases[] = {
        {"a/b/../c", "a/c"}, {"a/..", "."}, {"/a/..", "/"}, {"../..", "../.."}, {"./../x", "./../x"},
        {"a/../../b", "../b"}, {"/x/a/b/../../c", "/x/c"}, {"C:/a/..", "C:/"}, {"a/..b/c", "a/..b/c"},
        {"x/a/..", "x"},
    };
    for (const auto& [path, expected] : cases) {
        std::string result = path;
        FilePath::collapseParents(result);
        EXPECT_EQ(expected, result) << path;
    }
}

TEST(FilePath, ConfinedJoinStaysBelowItsRoot)
{
    EXPECT_EQ("assets/levels/one.ma", FilePath::joinConfined("assets", "levels\\one.ma"));
    EXPECT_EQ("assets/a/..b", FilePath::joinConfined("assets", "a/..b"));
    // Absolute, host and drive paths are refused along with climbing ones, in either slash style.
    // Even "a/..", which leads back to the root itself, is not accepted.
    for (const char* escaping : {"../secret", "a/../../x", "a\\..\\..\\x", "/etc/passwd", "\\\\host\\share",
                                 "C:\\windows", "C:x", "..", "a/.."}) {
        EXPECT_THROW(FilePath::joinConfined("assets", escaping), quarn::io::IOException) << escaping;
    }
}

TEST(TextHelpers, WildcardMatching)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // A star also matches slashes and the empty string, and a question mark needs exactly one
    // character. In "abcbd" the star must give up the first "b" and take "bc", so that "b?" can
    // match "bd".
    const Case cases[] = {
        {"mod_x.so", "*mod_*.so", true},
        {"/lib/dir/testmod_x.so", "*mod_*.so", true},
        {"a", "?", true},
        {"", "?", false},
        {"abc", "a*c", true},
        {"ABC", "abc", false},
        {"abc", "a*b", false},
        {"", "*", true},
        {"abcbd", "a*b?", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
    };
    for (const Case& row : cases)
        EXPECT_EQ(row.matches, quarn::io::matchesWildcard(row.text, row.pattern)) << row.text << " ~ " << row.pattern;
    EXPECT_FALSE(quarn::io::matchesWildcard(nullptr, "*"));
    EXPECT_FALSE(quarn::io::matchesWildcard("a", nullptr));

    // Many stars against a long near-miss: a backtracking matcher would not finish.
    std::string text(5000, 'a');
    // Forty times "*a" and then a "b" that the text does not contain, so the mismatch shows only
    // at the very end.
    std::string pattern;
    for (int i = 0; i < 40; ++i)
        pattern += "*a";
    pattern += "b";
    EXPECT_FALSE(quarn::io::matchesWildcard(text, pattern));
}

TEST(TextHelpers, EndsWithSplitAndOrder)
{
    // The last argument makes the comparison case-sensitive. An empty suffix counts as no match.
    EXPECT_TRUE(quarn::io::endsWith("file.PNG", ".png", false));
    EXPECT_FALSE(quarn::io::endsWith("file.PNG", ".png", true));
    EXPECT_FALSE(quarn::io::endsWith("file", "", true));
    EXPECT_FALSE(quarn::io::endsWith("g", "png", false));

    // Pieces are added behind what the vector already holds, each delimiter character splits on
    // its own, and empty pieces are dropped.
    std::vector<std::string> pieces{"keep"};
    quarn::io::splitString(",,a,b;;c,", ",;", pieces);
    EXPECT_EQ((std::vector<std::string>{"keep", "a", "b", "c"}), pieces);

    quarn::io::PathLess less;
    EXPECT_TRUE(less("a", "b"));
    EXPECT_TRUE(less("a", "ab"));
    EXPECT_TRUE(less("\xE9", "a")); // signed bytes: high characters sort first
    EXPECT_FALSE(less("a", "a"));
}

TEST(TextHelpers, NumbersAreReadFromTheStartOrLeaveTheInitialValue)
{
    // One text with its expected results as int, as unsigned and as hexadecimal. Parsing stops at
    // the first unsuitable character, so " 12abc" is 12 in decimal and 0x12abc in hexadecimal.
    // "-3" wraps to 2^32 - 3 when unsigned, and a value that does not fit gives the initial value
    // back and is not clamped.
    struct Case
    {
        const char* text;
        int asInt;
        unsigned asUnsigned;
        unsigned asHex;
    };
    // Initial values 7, 7u and 7u.
    const Case cases[] = {
        {"42", 42, 42u, 0x42u},   {" 12abc", 12, 12u, 0x12abcu}, {"-3", -3, 4294967293u, 4294967293u},
        {"ff", 7, 7u, 0xffu},     {"", 7, 7u, 7u},              {"x1", 7, 7u, 7u},
        {"99999999999", 7, 7u, 7u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quarn::io::parseInt(c.text, 7), c.asInt) << c.text;
        EXPECT_EQ(quarn::io::parseUnsigned(c.text, 7u), c.asUnsigned) << c.text;
        EXPECT_EQ(quarn::io::parseUnsigned(c.text, 7u, true), c.asHex) << c.text;
    }
}

} // namespace
