#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "tests/support/logcapture.h"
#include "tests/support/scratchdirectory.h"

using quarn::pebblewick::hashText;
using quarn::pebblewick::LanguageTable;
using quarn::pebblewick::parseLanguageTable;
using quarn::pebblewick::readToken;
using quarn::pebblewick::translate;

namespace {

struct Token
{
    int result;
    std::wstring cell;
    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& token)
{
    out << token.result << " '";
    for (wchar_t character : token.cell)
        out << (character < 128 ? static_cast<char>(character) : '?') << "";
    return out << "'";
}

std::vector<Token> tokenize(const std::string& text)
{
    std::istringstream in(text);
    std::vector<Token> tokens;
    std::wstring cell;
    for (int result; (result = readToken(cell, in)) != quarn::pebblewick::TOKEN_END_OF_FILE;)
        tokens.push_back({result, cell});
    return tokens;
}

LanguageTable parse(const std::string& text, const std::string& language = "de")
{
    LanguageTable table;
    std::istringstream in(text);
    parseLanguageTable(in, table, language, "table.csv");
    return table;
}

} // namespace

TEST(HashTextTest, IgnoresCaseBlanksAndLineFeeds)
{
    EXPECT_EQ(hashText(""), 0u);
    EXPECT_EQ(hashText("A"), 65u + 720u);
    EXPECT_EQ(hashText("ab"), 66u + (65u + 720u) * 33u + 720u);
    const std::uint32_t key = hashText("Can't cut this!");
    EXPECT_EQ(hashText("CAN'T CUT THIS!"), key);
    EXPECT_EQ(hashText("Can'tcutthis!"), key);
    EXPECT_EQ(hashText("Can't\ncut this!"), key);
    EXPECT_NE(hashText("Can't cut that!"), key);
    // Bytes above 127 count as signed values.
    EXPECT_EQ(hashText("\xE9"), static_cast<std::uint32_t>(-23 + 720));
}

TEST(TranslateTest, AMissingTextComesBackAsTheCharactersItsBytesSpell)
{
    const LanguageTable none;
    const struct
    {
        const char* english;
        std::wstring shown;
    } cases[] = {
        {"Can't cut this!", L"Can't cut this!"},
        // Scripts are UTF-8 text, as the tables are.
        {"Caf\xC3\xA9 \xE2\x80\xA6", L"Caf\u00E9 \u2026"},
        // A byte that spells no character shows as the replacement mark, not
        // as a value that is no character at all.
        {"a\xFF" "b", L"a\uFFFDb"},
        {"\xC3x", L"\uFFFDx"},
        {"\xF0\x9F\x98\x80!", L"\uFFFD!"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(translate(none, entry.english), entry.shown) << entry.english;
}

TEST(ReadTokenTest, SplitsCellsRowsQuotesAndComments)
{
    using V = std::vector<Token>;
    const struct
    {
        const char* input;
        V tokens;
    } cases[] = {
        {"a,b\nc", V{{0, L"a"}, {1, L"b"}, {0, L"c"}}},
        {"\"x, y\",z\n", V{{0, L"x, y"}, {1, L"z"}}},
        {"\"two\nlines\"\n", V{{1, L"two\nlines"}}},
        {"a\r\nb\r\n", V{{1, L"a"}, {1, L"b"}}},
        {"a\rb\n", V{{1, L"a\rb"}}},
        {"// note, \"quoted\nstill\" note\nnext\n", V{{2, L"//"}, {1, L"next"}}},
        // Quotes do not shelter a cell that starts with two slashes: it is a
        // comment too, and the quote it opened still runs to its close.
        {"\"//x,\ny\",z\nnext\n", V{{2, L"//"}, {1, L"next"}}},
        {"\"a // b\",c\n", V{{0, L"a // b"}, {1, L"c"}}},
        {"a\\\"b\n", V{{0, L"a\\"}, {1, L"b"}}},
        {"\"a\\\"b\"\n", V{{1, L"a\\\"b"}}},
        {",\n", V{{0, L""}, {1, L""}}},
        {"", V{}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(tokenize(entry.input), entry.tokens) << entry.input;
}

TEST(ReadTokenTest, DecodesUtf8AndReplacesWhatItCannotHold)
{
    quarn::test::LogCapture log;
    using V = std::vector<Token>;
    const struct
    {
        const char* input;
        V tokens;
        int warnings;
    } cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e\n", V{{1, L"Gr\u00FC\u00DFe"}}, 0},
        {"can\xE2\x80\x99t\n", V{{1, L"can't"}}, 0},
        {"\xE2\x82\xAC\n", V{{1, L"\u20AC"}}, 0},
        // A stray 0xFF once ended the file silently.
        {"a\xFF" "b,c\n", V{{0, L"a\uFFFDb"}, {1, L"c"}}, 1},
        {"\xF0\x9F\x98\x80!\n", V{{1, L"\uFFFD!"}}, 1},
        // A broken sequence does not swallow the line end after it.
        {"x\xC3\ny\n", V{{1, L"x\uFFFD"}, {1, L"y"}}, 1},
        {"\xC0\xAF\n", V{{1, L"\uFFFD\uFFFD"}}, 2},
        {"\xED\xA0\x80\n", V{{1, L"\uFFFD"}}, 1},
    };
    for (const auto& entry : cases) {
        const std::size_t before = log.count("U+FFFD");
        EXPECT_EQ(tokenize(entry.input), entry.tokens) << entry.input;
        EXPECT_EQ(log.count("U+FFFD") - before, static_cast<std::size_t>(entry.warnings)) << entry.input;
    }
}

TEST(ReadTokenTest, CountsLinesForItsMessages)
{
    quarn::test::LogCapture log;
    std::istringstream in("one\n\"two\nthree\n\xFF");
    quarn::pebblewick::TokenPosition position{"texts.csv", 1};
    std::wstring cell;
    EXPECT_EQ(readToken(cell, in, &position), 1);
    EXPECT_EQ(readToken(cell, in, &position), 0);
    EXPECT_EQ(cell, L"two\nthree\n\uFFFD");
    EXPECT_TRUE(log.contains("texts.csv(4): invalid UTF-8 byte 0xFF")) << log.text();
    EXPECT_TRUE(log.contains("texts.csv(2): quote not closed")) << log.text();
}

TEST(ParseLanguageTableTest, MapsTheEnglishColumnToTheLanguageColumn)
{
    const LanguageTable table = parse("generated, do not edit\n"
                                      "key,EN,de\n"
                                      "k1,Can\xE2\x80\x99t cut this!,Kann ich nicht schneiden!\n"
                                      "// k2,Skipped,Ausgelassen\n"
                                      "k3,\"Yes, really\",\"Ja, wirklich\"\r\n"
                                      "k4,Last,Letzte");
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(translate(table, "can't cut this!"), L"Kann ich nicht schneiden!");
    EXPECT_EQ(translate(table, "Yes, really"), L"Ja, wirklich");
    // The last row counts even without a line end after it.
    EXPECT_EQ(translate(table, "Last"), L"Letzte");
    EXPECT_EQ(translate(table, "Skipped"), L"Skipped");
    EXPECT_EQ(translate(table, "Not in the table"), L"Not in the table");
}

TEST(ParseLanguageTableTest, ALanguageColumnBeforeTheEnglishOneTakesTheKeyOfItsOwnRow)
{
    const LanguageTable table = parse("x\nde,en\nHallo,Hello\nWelt,World\nNur deutsch\n,\nDrei,Three\n");
    EXPECT_EQ(translate(table, "Hello"), L"Hallo");
    EXPECT_EQ(translate(table, "World"), L"Welt");
    EXPECT_EQ(translate(table, "Three"), L"Drei");
    EXPECT_EQ(table.size(), 3u);
}

TEST(ParseLanguageTableTest, ACommentInMidRowEndsItsRow)
{
    // The note takes its line end with it; the row after it keeps its columns.
    const LanguageTable table = parse("x\nkey,en,de\nk1,Hello,// to translate\nk2,World,Welt\nk3,Three,Drei\n");
    EXPECT_EQ(translate(table, "Hello"), L"Hello");
    EXPECT_EQ(translate(table, "World"), L"Welt");
    EXPECT_EQ(translate(table, "Three"), L"Drei");
    EXPECT_EQ(table.size(), 2u);

    // The same after the header's last name: the first row is a row, not
    // more names.
    const LanguageTable afterHeader = parse("x\n// before the header\nen,de,// notes\nHello,Hallo\nWorld,Welt\n");
    EXPECT_EQ(translate(afterHeader, "Hello"), L"Hallo");
    EXPECT_EQ(translate(afterHeader, "World"), L"Welt");
}

TEST(ParseLanguageTableTest, EnglishKeysItselfAndAMissingLanguageLoadsNothing)
{
    const std::string text = "x\nkey,en,de\nk1,Hello,Hallo\nk2,World,Welt\n";
    EXPECT_EQ(translate(parse(text, "en"), "hello"), L"Hello");
    // Not the first column in its place: that would show the ids.
    EXPECT_TRUE(parse(text, "fr").empty());
}

TEST(ParseLanguageTableTest, KeepsTheFirstTextAndLogsDuplicates)
{
    quarn::test::LogCapture log;
    testing::internal::CaptureStdout();
    const LanguageTable table = parse("x\nen,de\nHello,Hallo\nHELLO,Servus\n\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(translate(table, "Hello"), L"Hallo");
    EXPECT_TRUE(log.contains("currentSection: Servus found section: Hallo")) << log.text();
    EXPECT_EQ(log.count("currentSection"), 1u);
}

TEST(ParseLanguageTableTest, SkipsAByteOrderMarkAndRefusesUtf16)
{
    EXPECT_EQ(translate(parse("\xEF\xBB\xBFx\nen,de\nYes,Ja\n"), "Yes"), L"Ja");

    quarn::test::LogCapture log;
    static const char bytes[] = "\xFF\xFE" "x\0\n\0e\0n\0,\0d\0e\0\n\0Y\0e\0s\0,\0J\0a\0\n\0";
    const std::string utf16(bytes, sizeof bytes - 1);
    EXPECT_TRUE(parse(utf16).empty());
    EXPECT_TRUE(log.contains("Language table 'table.csv' is UTF-16")) << log.text();
}

class ParseLanguageTableFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_directory = quarn::test::freshScratchDirectory("languagetable");
        quarn::test::writeFile(m_directory / "localization/menu_languagetable.csv", "x\nkey,en,de\nk,Yes,Ja\n");
        m_provider = new quarn::assets::providers::FileSystemProvider(m_directory.string());
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_provider);
        registry().pushLayer("test");
        registry().setValue("game.language", "DE");
    }
    void TearDown() override
    {
        registry().popLayer("test");
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_provider.get());
    }
    static quarn::pebblewick::settings::SettingsRegistry& registry()
    {
        return quarn::pebblewick::kernel::Settings::registryMutable();
    }

    std::filesystem::path m_directory;
    quarn::assets::AssetProviderRefPtr m_provider;
};

TEST_F(ParseLanguageTableFileTest, LoadsOnlyForTheFirstEpisode)
{
    LanguageTable table;
    registry().setValue("game.name", "demo");
    parseLanguageTable("localization/menu_languagetable.csv", table);
    EXPECT_TRUE(table.empty());

    registry().setValue("game.name", "episode1");
    parseLanguageTable("localization/missing.csv", table);
    EXPECT_TRUE(table.empty());
    parseLanguageTable("localization/menu_languagetable.csv", table);
    EXPECT_EQ(translate(table, "yes"), L"Ja");
}
