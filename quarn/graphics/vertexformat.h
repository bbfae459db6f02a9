#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "quarn/graphics/vertexattribute.h"

namespace quarn::graphics {

// The layout of one interleaved vertex: attributes in vertex order, packed
// without padding. The stride, the fixed-function flags and the offset slots
// are kept in step with the list by update().
class VertexFormat
{
public:
    enum Flag : std::uint32_t {
        VF_POSITION = 0x1,
        VF_NORMAL = 0x2,
        VF_COLOR = 0x4,
        VF_COLOR_ALPHA = 0x8,
        VF_SECONDARY_COLOR = 0x10,
        VF_FOG_COORD = 0x20,
        // Bits 8 to 11 count the texture-coordinate sets.
        VF_TEXTURE_COUNT_SHIFT = 8,
        VF_TEXTURE_COUNT_MASK = 0xf00
    };

    // Offset slots of the fixed-function attributes.
    enum Slot {
        SLOT_POSITION = 0,
        SLOT_NORMAL = 1,
        SLOT_COLOR = 2,
        SLOT_SECONDARY_COLOR = 3,
        SLOT_FOG_COORD = 4,
        SLOT_TEXTURE_COORD0 = 5,
        SLOT_COUNT = 13
    };

    // Attributes may start at most this many bytes into a vertex.
    static constexpr std::uint32_t MAX_OFFSET = 255;

    // Flags with the given number of texture-coordinate sets.
    static constexpr std::uint32_t textureCountFlags(std::uint32_t sets) { return (sets & 0xf) << 8; }

    VertexFormat() = default;
    // The fixed-function attributes the flags name, texture sets as 2 floats.
    explicit VertexFormat(std::uint32_t flags);

    // The identifier of texture set 0 to 7; the empty identifier otherwise.
    static quarn::core::Identifier textureCoordinateAttribute(int set);
    // The set of a texture-coordinate identifier; 0 for any other.
    static int textureCoordinateIndex(quarn::core::Identifier identifier);

    // Throws when there is none.
    const VertexAttribute& getAttribute(quarn::core::Identifier identifier) const;
    const VertexAttribute* findAttribute(quarn::core::Identifier identifier) const;
    bool hasAttribute(quarn::core::Identifier identifier) const { return findAttribute(identifier) != nullptr; }
    bool isValid() const;

    // Same attributes by identifier, count and type, in the same order.
    bool operator==(const VertexFormat& other) const;

    // Recomputes offsets, indices, stride, flags and offset slots from the
    // list. Throws, changing nothing, when an attribute would start past
    // MAX_OFFSET.
    void update();

    // Appends and updates; a refused attribute leaves the format as it was.
    void addAttribute(const VertexAttribute& attribute);
    // Removes the first attribute of the same identifier, count and type.
    void removeAttribute(const VertexAttribute& attribute);
    void clear();

    // A copy with every attribute of the other whose identifier this lacks.
    VertexFormat merged(const VertexFormat& other) const;
    VertexFormat withNormal() const;
    void removeNormal();

    std::string toString() const;
    // Attribute texts separated by white space; throws on anything else.
    static VertexFormat fromString(const std::string& text);

    const std::vector<VertexAttribute>& getAttributes() const { return m_attributes; }
    std::uint32_t getAttributeCount() const { return static_cast<std::uint32_t>(m_attributes.size()); }
    const VertexAttribute& getAttributeAt(std::uint32_t index) const { return m_attributes.at(index); }
    std::uint32_t getStride() const { return m_stride; }
    std::uint32_t getFlags() const { return m_flags; }
    bool hasFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
    std::uint32_t getTextureCoordinateCount() const { return (m_flags & VF_TEXTURE_COUNT_MASK) >> 8; }
    // Meaningful only where the flags say the attribute is present.
    std::uint8_t getOffset(int slot) const { return m_offsets[slot]; }

private:
    std::vector<VertexAttribute> m_attributes;
    std::uint32_t m_stride = 0;
    std::uint32_t m_flags = 0;
    std::array<std::uint8_t, SLOT_COUNT> m_offsets{};
};

std::ostream& operator<<(std::ostream& out, const VertexFormat& format);

} // namespace quarn::graphics
