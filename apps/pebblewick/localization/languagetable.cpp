#include "apps/pebblewick/localization/languagetable.h"

#include <cctype>
#include <cstdio>
#include <locale>
#include <streambuf>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/core/stringutils.h"

namespace quarn::pebblewick {

namespace {

constexpr int END_OF_INPUT = -1;
constexpr wchar_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr wchar_t RIGHT_SINGLE_QUOTATION_MARK = 0x2019;

std::string hexByte(int byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte & 0xFF);
    return text;
}

void reportBadSequence(const TokenPosition& position, int lead, const char* what)
{
    QUARN_LOG(LOG_WARNING) << position.source << "(" << position.line << "): " << what << " " << hexByte(lead) << " read as U+FFFD" << std::endl;
}

// What went wrong with a UTF-8 sequence; every fault reads as U+FFFD.
enum class Utf8Fault { NONE, INVALID_BYTE, BROKEN_SEQUENCE, BEYOND_16_BITS };

struct Utf8Character
{
    int value;
    Utf8Fault fault;
};

// The character a sequence spells from its lead byte on. take(value) takes
// the next byte when it continues the sequence, shifting its bits into
// value; anything else is left where it is, so a broken sequence ends before
// the byte that broke it. A character beyond 16 bits is taken whole and
// replaced: the tables hold 16-bit texts, the fonts no characters beyond them.
template <class TakeContinuation>
Utf8Character decodeSequence(int lead, TakeContinuation take)
{
    if (lead < 0xC2 || lead > 0xF4)
        return {REPLACEMENT_CHARACTER, Utf8Fault::INVALID_BYTE};
    const int continuations = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    int value = lead & (continuations == 1 ? 0x1F : continuations == 2 ? 0x0F : 0x07);
    for (int i = 0; i < continuations; ++i)
        if (!take(value))
            return {REPLACEMENT_CHARACTER, Utf8Fault::BROKEN_SEQUENCE};
    if (continuations == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF)))
        return {REPLACEMENT_CHARACTER, Utf8Fault::BROKEN_SEQUENCE};
    if (continuations == 3)
        return {REPLACEMENT_CHARACTER, Utf8Fault::BEYOND_16_BITS};
    return {value, Utf8Fault::NONE};
}

bool continues(int byte) { return (byte & 0xC0) == 0x80; }

const char* describe(Utf8Fault fault)
{
    switch (fault) {
    case Utf8Fault::INVALID_BYTE:
        return "invalid UTF-8 byte";
    case Utf8Fault::BEYOND_16_BITS:
        return "character beyond U+FFFF at byte";
    default:
        return "broken UTF-8 sequence at byte";
    }
}

int decodeMultiByte(std::streambuf& in, int lead, TokenPosition& position)
{
    const Utf8Character character = decodeSequence(lead, [&in](int& value) {
        const int next = in.sgetc();
        if (next == std::char_traits<char>::eof() || !continues(next))
            return false;
        in.sbumpc();
        value = (value << 6) | (next & 0x3F);
        return true;
    });
    if (character.fault != Utf8Fault::NONE) {
        reportBadSequence(position, lead, describe(character.fault));
        return character.value;
    }
    const int value = character.value;
    if (lead < 0xE0)
        return value;
    // Word processors turn apostrophes into this mark; the code types the plain one.
    if (value == RIGHT_SINGLE_QUOTATION_MARK)
        return '\'';
    QUARN_LOG(LOG_DEBUG) << "firstToken: " << lead << " secondToken: " << (0x80 | ((value >> 6) & 0x3F))
                         << " thirdToken: " << (0x80 | (value & 0x3F)) << std::endl;
    return value;
}

int nextCharacter(std::streambuf& in, TokenPosition& position)
{
    const int byte = in.sbumpc();
    if (byte == std::char_traits<char>::eof())
        return END_OF_INPUT;
    if (byte == '\n')
        ++position.line;
    if (byte < 0x80)
        return byte;
    return decodeMultiByte(in, byte, position);
}

void reportUnclosedQuote(const TokenPosition& position, int line)
{
    QUARN_LOG(LOG_WARNING) << position.source << "(" << line << "): quote not closed before the end of the file"
                           << std::endl;
}

// The rest of a "//" line; quotes still count, so a quoted line feed does
// not end the comment.
void skipComment(std::streambuf& in, TokenPosition& position, bool quoted, int quoteLine)
{
    bool afterBackslash = false;
    for (;;) {
        const int character = nextCharacter(in, position);
        if (character == END_OF_INPUT) {
            if (quoted)
                reportUnclosedQuote(position, quoteLine);
            return;
        }
        if (character == '"' && !afterBackslash) {
            quoted = !quoted;
            quoteLine = position.line;
        } else if (character == '\n' && !quoted) {
            return;
        }
        afterBackslash = character == '\\';
    }
}

void appendUtf8(std::string& out, wchar_t character)
{
    const auto value = static_cast<std::uint32_t>(character);
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((value >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t character : text)
        appendUtf8(out, character);
    return out;
}

bool isUtf16(const std::string& firstLine)
{
    if (firstLine.size() >= 2) {
        const auto first = static_cast<unsigned char>(firstLine[0]);
        const auto second = static_cast<unsigned char>(firstLine[1]);
        if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF))
            return true;
    }
    return firstLine.find('\0') != std::string::npos;
}

// The characters the UTF-8 bytes of a text spell, decoded as the tables'
// cells are but without a word in the log: a byte that starts or continues
// no character, and a character beyond 16 bits, becomes U+FFFD. The
// locale's byte-wise widening would turn every byte above 127 into a value
// that is no character at all.
std::wstring widenUtf8(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            continue;
        }
        const Utf8Character character = decodeSequence(lead, [&text, &at](int& value) {
            if (at == text.size() || !continues(static_cast<unsigned char>(text[at])))
                return false;
            value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
            return true;
        });
        out.push_back(static_cast<wchar_t>(character.value));
    }
    return out;
}

} // namespace

int readToken(std::wstring& cell, std::istream& in, TokenPosition* position)
{
    cell.clear();
    TokenPosition local;
    TokenPosition& where = position ? *position : local;
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || !buffer || buffer->sgetc() == std::char_traits<char>::eof()) {
        in.setstate(std::ios::eofbit);
        return TOKEN_END_OF_FILE;
    }
    bool quoted = false;
    bool afterBackslash = false;
    int quoteLine = 0;
    for (;;) {
        const int character = nextCharacter(*buffer, where);
        if (character == END_OF_INPUT) {
            if (quoted)
                reportUnclosedQuote(where, quoteLine);
            in.setstate(std::ios::eofbit);
            return TOKEN_CELL;
        }
        // Files saved with CR LF line ends read like LF ones.
        if (character == '\r' && buffer->sgetc() == '\n')
            continue;
        if (character == '"' && !afterBackslash) {
            quoted = !quoted;
            quoteLine = where.line;
            continue;
        }
        if (!quoted) {
            if (character == '\n')
                return TOKEN_ROW;
            if (character == ',' || character == '"')
                return TOKEN_CELL;
        }
        cell.push_back(static_cast<wchar_t>(character));
        if (cell.size() >= 2 && cell[0] == L'/' && cell[1] == L'/') {
            skipComment(*buffer, where, quoted, quoteLine);
            return TOKEN_COMMENT;
        }
        afterBackslash = character == '\\';
    }
}

std::uint32_t hashText(const std::string& text)
{
    // The C library's table of the global locale (std::locale::global sets
    // it too): no locale copy and no virtual call per text.
    std::uint32_t key = 0;
    for (char character : text) {
        if (character == '\n' || character == ' ')
            continue;
        const auto upper = static_cast<std::int8_t>(std::toupper(static_cast<unsigned char>(character)));
        key = static_cast<std::uint32_t>(static_cast<std::int32_t>(upper)) + key * 33u + 720u;
    }
    return key;
}

std::wstring translate(const LanguageTable& table, const std::string& english)
{
    auto found = table.find(hashText(english));
    if (found != table.end())
        return found->second;
    return widenUtf8(english);
}

void parseLanguageTable(std::istream& in, LanguageTable& table, const std::string& language,
                        const std::string& source)
{
    TokenPosition position{source, 1};
    std::string firstLine;
    std::getline(in, firstLine);
    if (isUtf16(firstLine)) {
        QUARN_LOG(LOG_ERROR) << "Language table '" << source << "' is UTF-16 text; save it as UTF-8" << std::endl;
        return;
    }
    if (!in)
        return;
    position.line = 2;

    std::wstring cell;
    std::size_t column = 0;
    std::size_t languageColumn = 0;
    std::size_t englishColumn = 0;
    bool languageNamed = false;
    int result = TOKEN_CELL;
    while (result == TOKEN_CELL || result == TOKEN_COMMENT) {
        result = readToken(cell, in, &position);
        // A comment after the first name took the header's line end with it:
        // the header ends there, and the first row keeps its texts.
        if (result == TOKEN_COMMENT && column > 0)
            break;
        if (result == TOKEN_END_OF_FILE || result == TOKEN_COMMENT)
            continue;
        const std::string name = quarn::core::toLower(quarn::core::narrow(cell));
        if (name == language) {
            languageColumn = column;
            languageNamed = true;
        }
        if (name == "en")
            englishColumn = column;
        ++column;
    }

    // Without its column the first column would be read as the language,
    // which shows the table's ids or another language's texts.
    if (!languageNamed) {
        QUARN_LOG(LOG_WARNING) << "Language table '" << source << "' has no column for '" << language << "'"
                               << std::endl;
        return;
    }

    column = 0;
    std::uint32_t key = 0;
    bool keyed = false;
    // A language column before the English one waits for its row's key.
    std::wstring waiting;
    bool hasWaiting = false;
    const auto store = [&](const std::wstring& text) {
        auto inserted = table.emplace(key, text);
        if (!inserted.second)
            QUARN_LOG(LOG_WARNING) << source << "(" << position.line << "): currentSection: " << toUtf8(text)
                                   << " found section: " << toUtf8(inserted.first->second) << std::endl;
    };
    while ((result = readToken(cell, in, &position)) != TOKEN_END_OF_FILE) {
        if (result == TOKEN_COMMENT) {
            // The comment took the rest of its line, the line end with it:
            // the next cell starts a row, also after a comment in mid-row.
            column = 0;
            hasWaiting = false;
            continue;
        }
        if (column == englishColumn) {
            // An empty English cell (a blank line) names no text.
            keyed = !cell.empty();
            key = hashText(quarn::core::narrow(cell));
            if (hasWaiting && keyed)
                store(waiting);
            hasWaiting = false;
        }
        if (column == languageColumn) {
            if (languageColumn < englishColumn) {
                waiting = cell;
                hasWaiting = true;
            } else if (keyed) {
                store(cell);
            }
        }
        ++column;
        if (result == TOKEN_ROW) {
            column = 0;
            hasWaiting = false;
        }
    }
}

void parseLanguageTable(const std::string& path, LanguageTable& table)
{
    const settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    if (registry.getValue("game.name") != "episode1")
        return;
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(path);
    if (!asset || !asset->getStream())
        return;
    std::istream in(asset->getStream());
    parseLanguageTable(in, table, quarn::core::toLower(registry.getValue("game.language")), path);
    asset->close();
}

} // namespace quarn::pebblewick
