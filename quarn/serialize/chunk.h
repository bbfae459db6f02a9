/*
 * Defines the in-memory tree node: a name, a list of attributes and a value. An attribute holds a
 * number or a text, and its kind says which of the two fields counts.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/value.h"

namespace quarn::serialize {

// A node of the serialized tree. Names are not owned: they point at
// literals, a load token's name cache or an XML element's name.
class Chunk
{
public:
    struct Attribute
    {
        enum Kind : std::uint8_t
        {
            KIND_NUMBER = 0,
            KIND_TEXT = 1
        };

        Attribute(const char* name, const std::string& text) : name(name), text(text), number(0), kind(KIND_TEXT) {}
        Attribute(const char* name, std::uint32_t number) : name(name), number(number), kind(KIND_NUMBER) {}

        int intValue() const;
        std::string stringValue() const;

        const char* name;
        std::string text;
        std::uint32_t number;
        std::uint8_t kind;
    };

    class MissingAttributeException : public quarn::io::ContentException
    {
    public:
        MissingAttributeException(const std::string& chunk, const std::string& attribute, const char* file, int line,
                                  const char* function);
    };

    explicit Chunk(const char* name = "") : name(name) {}

    // Points into `attributes`, so changing that list can invalidate the result; null when the
    // name is absent.
    const Attribute* findAttribute(const char* attributeName) const;
    // Returns an empty string both for an absent attribute and for one with empty text.
    std::string getAttribute(const char* attributeName) const;
    // Replaces the whole list with copies; `list` must not point into `attributes` itself.
    void setAttributes(const Attribute* list, unsigned count) { attributes.assign(list, list + count); }

    const char* name;
    std::vector<Attribute> attributes;
    quarn::reflect::Value value;
};

} // namespace quarn::serialize
