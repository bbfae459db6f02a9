/*
 * Looks up a chunk's attributes by name and converts them between number and text. The string
 * getter builds on the lookup and turns an absent attribute into an empty string. Both conversions
 * read a stored number as a signed int, so they agree on its value.
 */
#include "quarn/serialize/chunk.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace quarn::serialize {

int Chunk::Attribute::intValue() const
{
    if (kind == KIND_NUMBER)
        return static_cast<int>(number);
    // Leading blanks and one sign, then digits up to the first other character.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Unsigned arithmetic wraps instead of overflowing: "4294967295" gives -1, while "-12x" stops
    // at the x and gives -12. Text without digits gives 0.
    std::uint32_t result = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        result = result * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return static_cast<int>(negative ? 0u - result : result);
}

std::string Chunk::Attribute::stringValue() const
{
    if (kind == KIND_TEXT)
        return text;
    // The longest int, -2147483648, needs 11 characters and a terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(number));
    return buffer;
}

Chunk::MissingAttributeException::MissingAttributeException(const std::string& chunk, const std::string& attribute,
                                                            const char* file, int line, const char* function)
    : ContentException("Required attribute missing: Chunk '" + chunk + "', attribute '" + attribute + "'.", file,
                       line, function)
{
}

const Chunk::Attribute* Chunk::findAttribute(const char* attributeName) const
{
    // Names are compared by content, and among duplicates the first wins.
    for (const Attribute& attribute : attributes)
        if (std::strcmp(attribute.name, attributeName) == 0)
            return &attribute;
    return nullptr;
}

std::string Chunk::getAttribute(const char* attributeName) const
{
    const Attribute* attribute = findAttribute(attributeName);
    return attribute ? attribute->stringValue() : std::string();
}

} // namespace quarn::serialize
