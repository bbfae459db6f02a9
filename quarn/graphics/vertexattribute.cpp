/*
 * Converts vertex attributes to and from their text form and defines shared constants for the
 * fixed-function ones. One table, indexed by type code, supplies both the component size and the
 * type word, so reading and writing agree on the words. fromString splits off the name, then walks
 * once through count and type word; a malformed name or count ends in the one throwing helper. The
 * remaining functions classify identifiers by comparing them with the known ones.
 */
#include "quarn/graphics/vertexattribute.h"

#include <algorithm>
#include <string_view>

#include "quarn/core/exception.h"
#include "quarn/core/isvalidid.h"
#include "quarn/core/sourcelocation.h"
#include "quarn/graphics/vertexattributeids.h"

namespace quarn::graphics {

namespace ids = vertexattributeids;

// constinit makes the compiler build these constants, so static initialisers in other source files
// can already use them, whatever order they run in.
constinit const VertexAttribute VertexAttribute::POSITION(ids::POSITION, 3, TYPE_FLOAT);
constinit const VertexAttribute VertexAttribute::NORMAL(ids::NORMAL, 3, TYPE_FLOAT);
constinit const VertexAttribute VertexAttribute::COLOR(ids::COLOR, 4, TYPE_UNSIGNED_BYTE);
constinit const VertexAttribute VertexAttribute::SECONDARY_COLOR(ids::SECONDARY_COLOR, 4, TYPE_UNSIGNED_BYTE);
constinit const VertexAttribute VertexAttribute::FOG_COORD(ids::FOG_COORD, 1, TYPE_FLOAT);
constinit const VertexAttribute VertexAttribute::TEXTURE_COORD0(ids::TEXTURE_COORD[0], 2, TYPE_FLOAT);
constinit const VertexAttribute VertexAttribute::TEXTURE_COORD1(ids::TEXTURE_COORD[1], 2, TYPE_FLOAT);

namespace {

struct TypeEntry
{
    const char* word;
    std::uint32_t bytes;
};

// By type code 0 to 8.
constexpr TypeEntry TYPES[] = {{"", 0},  {"f", 4},  {"d", 8},  {"b", 1}, {"s", 2},
                               {"i", 4}, {"ub", 1}, {"us", 2}, {"ui", 4}};

bool isSpace(char c)
{
    // Tab to carriage return is one contiguous character range; testing it directly keeps the
    // result independent of the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::size_t skipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    // Equals the text's size when only white space is left, so callers test the bound before
    // reading.
    return at;
}

[[noreturn]] void invalidAttribute(const std::string& text)
{
    throw quarn::core::Exception("Invalid vertex attribute: " + text, QUARN_FILE, __LINE__,
                                 "quarn::graphics::VertexAttribute::fromString");
}

} // namespace

std::uint32_t VertexAttribute::componentBytes(int type)
{
    // The range test comes before the lookup because the parameter is a plain int, which could
    // index outside the table.
    return type >= TYPE_FLOAT && type <= TYPE_UNSIGNED_INT ? TYPES[type].bytes : 0;
}

const char* VertexAttribute::typeWord(int type)
{
    return type >= TYPE_FLOAT && type <= TYPE_UNSIGNED_INT ? TYPES[type].word : "";
}

VertexAttribute::Type VertexAttribute::typeOfWord(const std::string& word)
{
    for (int type = TYPE_FLOAT; type <= TYPE_UNSIGNED_INT; ++type)
        if (word == TYPES[type].word)
            return static_cast<Type>(type);
    return TYPE_NONE;
}

bool VertexAttribute::isGeneric() const { return !ids::isFixedFunction(m_identifier); }

std::string VertexAttribute::toString() const
{
    // Four unsigned bytes named color give "color(4ub)".
    return m_identifier.decode() + "(" + std::to_string(m_size) + typeWord(m_type) + ")";
}

VertexAttribute VertexAttribute::fromString(const std::string& text)
{
    if (text.empty())
        return VertexAttribute();
    const std::string::size_type open = text.find('(');
    if (open == std::string::npos) {
        // Only the five named attributes have a form without a count.
        if (!quarn::core::isValidID(text.c_str()))
            invalidAttribute(text);
        const quarn::core::Identifier identifier(text);
        // "position" returns three floats, while "texcoord0" matches none of the five and throws.
        for (const VertexAttribute* named : {&POSITION, &NORMAL, &COLOR, &SECONDARY_COLOR, &FOG_COORD})
            if (named->m_identifier == identifier)
                return *named;
        invalidAttribute(text);
    }
    const std::string name = text.substr(0, open);
    const std::string::size_type close = text.rfind(')');
    if (open == 0 || !quarn::core::isValidID(name.c_str()) || close == std::string::npos || close < open)
        invalidAttribute(text);
    // A decimal count, optionally signed, then the type word; white space
    // may stand around both. Parsed by hand: every vertex buffer a scene
    // file loads comes through here.
    const std::string_view inside = std::string_view(text).substr(open + 1, close - open - 1);
    // For "texcoord0( 2 f )" the inside is " 2 f ": the count is read at index 1 and the word at
    // index 3.
    std::size_t at = skipSpace(inside, 0);
    bool negative = false;
    if (at < inside.size() && (inside[at] == '+' || inside[at] == '-'))
        negative = inside[at++] == '-';
    long count = 0;
    const std::size_t digits = at;
    // Capping at 256 keeps a long run of digits from overflowing, yet leaves a count that the
    // check below refuses: 300 goes 3, 30, 256.
    for (; at < inside.size() && inside[at] >= '0' && inside[at] <= '9'; ++at)
        count = std::min(count * 10 + (inside[at] - '0'), 256L);
    if (at == digits)
        invalidAttribute(text);
    // A minus sign thus ends in a refusal, since neither -3 nor -0 is above zero.
    if (negative)
        count = -count;
    at = skipSpace(inside, at);
    std::size_t end = at;
    while (end < inside.size() && !isSpace(inside[end]))
        ++end;
    const std::string word(inside.substr(at, end - at));
    // The count is stored in one byte; anything outside it is refused rather
    // than wrapped into another count.
    if (count <= 0 || count > 255 || word.empty())
        invalidAttribute(text);
    return VertexAttribute(quarn::core::Identifier(name), static_cast<std::uint8_t>(count), typeOfWord(word));
}

int vertexAttributeKind(quarn::core::Identifier identifier)
{
    if (identifier == ids::POSITION)
        return 1;
    if (identifier == ids::NORMAL)
        return 2;
    if (identifier == ids::COLOR)
        return 3;
    // Set 0 is a valid result, so only -1 means no texture coordinate.
    if (ids::textureCoordinateSet(identifier) >= 0)
        return 4;
    return 0;
}

} // namespace quarn::graphics
