#pragma once

#include <cstdint>
#include <string>

#include "quarn/core/identifier.h"
#include "quarn/graphics/vertexattributeids.h"

namespace quarn::graphics {

// One attribute of an interleaved vertex: a name, a component count and a
// component type. Offset and index are set by the owning VertexFormat.
// A 16-byte value record, copied freely.
class VertexAttribute
{
public:
    enum Type : std::uint8_t {
        TYPE_NONE = 0,
        TYPE_FLOAT = 1,
        TYPE_DOUBLE = 2,
        TYPE_BYTE = 3,
        TYPE_SHORT = 4,
        TYPE_INT = 5,
        TYPE_UNSIGNED_BYTE = 6,
        TYPE_UNSIGNED_SHORT = 7,
        TYPE_UNSIGNED_INT = 8
    };

    constexpr VertexAttribute() = default;
    constexpr VertexAttribute(quarn::core::Identifier identifier, std::uint8_t size, Type type)
        : m_identifier(identifier), m_size(size),
          m_textureCoordinateIndex(static_cast<std::uint8_t>(
              vertexattributeids::textureCoordinateSet(identifier) < 0
                  ? 0
                  : vertexattributeids::textureCoordinateSet(identifier))),
          m_type(type)
    {
    }

    static const VertexAttribute POSITION;
    static const VertexAttribute NORMAL;
    static const VertexAttribute COLOR;
    static const VertexAttribute SECONDARY_COLOR;
    static const VertexAttribute FOG_COORD;
    static const VertexAttribute TEXTURE_COORD0;
    static const VertexAttribute TEXTURE_COORD1;

    // Bytes of one component of the type; 0 outside 1 to 8.
    static std::uint32_t componentBytes(int type);
    // The type word of the text form ("f", "ub", ...); empty outside 1 to 8.
    static const char* typeWord(int type);
    // The type of a word; TYPE_NONE for an unknown word.
    static Type typeOfWord(const std::string& word);

    bool isValid() const { return m_identifier.isValid() && m_type != TYPE_NONE && m_size != 0; }
    // False for the thirteen fixed-function identifiers.
    bool isGeneric() const;
    // Components times component bytes.
    std::uint32_t byteSize() const { return m_size * componentBytes(m_type); }

    // "name(3f)"; a type outside 1 to 8 writes no type word.
    std::string toString() const;
    // "name(count type)", or a bare name of one of the five named fixed
    // attributes; the empty text gives the empty attribute. Throws on
    // anything else.
    static VertexAttribute fromString(const std::string& text);

    quarn::core::Identifier getIdentifier() const { return m_identifier; }
    std::uint8_t getSize() const { return m_size; }
    std::uint8_t getOffset() const { return m_offset; }
    std::uint8_t getIndex() const { return m_index; }
    std::uint8_t getTextureCoordinateIndex() const { return m_textureCoordinateIndex; }
    Type getType() const { return static_cast<Type>(m_type); }
    std::uint32_t getStride() const { return byteSize(); }

    // Same identifier, count and type; offset and index follow from the format.
    bool sameLayout(const VertexAttribute& other) const
    {
        return m_identifier == other.m_identifier && m_size == other.m_size && m_type == other.m_type;
    }
    // Equal in every field.
    bool operator==(const VertexAttribute& other) const = default;

private:
    friend class VertexFormat;

    quarn::core::Identifier m_identifier;
    std::uint8_t m_size = 0;
    std::uint8_t m_offset = 0;
    std::uint8_t m_index = 0;
    std::uint8_t m_textureCoordinateIndex = 0;
    std::uint8_t m_type = TYPE_NONE;
    std::uint8_t m_reserved = 0;
};

static_assert(sizeof(VertexAttribute) == 16);

// What a mesh builder makes of an identifier: 1 position, 2 normal,
// 3 colour, 4 any texture-coordinate set, 0 everything else.
int vertexAttributeKind(quarn::core::Identifier identifier);

} // namespace quarn::graphics
