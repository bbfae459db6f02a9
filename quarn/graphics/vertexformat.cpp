#include "quarn/graphics/vertexformat.h"

#include <algorithm>

#include "quarn/core/exception.h"
#include "quarn/core/sourcelocation.h"
#include "quarn/graphics/vertexattributeids.h"

namespace quarn::graphics {

namespace ids = vertexattributeids;

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

[[noreturn]] void throwFromString(const std::string& message)
{
    throw quarn::core::Exception(message, QUARN_FILE, __LINE__, "quarn::graphics::VertexFormat::fromString");
}

} // namespace

VertexFormat::VertexFormat(std::uint32_t flags)
{
    m_attributes.reserve(4);
    if (flags & VF_POSITION)
        m_attributes.push_back(VertexAttribute::POSITION);
    if (flags & VF_NORMAL)
        m_attributes.push_back(VertexAttribute::NORMAL);
    if (flags & VF_COLOR)
        m_attributes.push_back(VertexAttribute::COLOR);
    if (flags & VF_SECONDARY_COLOR)
        m_attributes.push_back(VertexAttribute::SECONDARY_COLOR);
    if (flags & VF_FOG_COORD)
        m_attributes.push_back(VertexAttribute::FOG_COORD);
    const std::uint32_t sets = std::min<std::uint32_t>((flags & VF_TEXTURE_COUNT_MASK) >> 8, ids::TEXTURE_COORD_COUNT);
    for (std::uint32_t set = 0; set < sets; ++set)
        m_attributes.emplace_back(ids::TEXTURE_COORD[set], 2, VertexAttribute::TYPE_FLOAT);
    update();
}

quarn::core::Identifier VertexFormat::textureCoordinateAttribute(int set)
{
    return set >= 0 && set < ids::TEXTURE_COORD_COUNT ? ids::TEXTURE_COORD[set] : quarn::core::Identifier();
}

int VertexFormat::textureCoordinateIndex(quarn::core::Identifier identifier)
{
    return std::max(ids::textureCoordinateSet(identifier), 0);
}

const VertexAttribute* VertexFormat::findAttribute(quarn::core::Identifier identifier) const
{
    for (const VertexAttribute& attribute : m_attributes)
        if (attribute.m_identifier == identifier)
            return &attribute;
    return nullptr;
}

const VertexAttribute& VertexFormat::getAttribute(quarn::core::Identifier identifier) const
{
    if (const VertexAttribute* attribute = findAttribute(identifier))
        return *attribute;
    throw quarn::core::Exception("Attribute not found: " + identifier.decode(), QUARN_FILE, __LINE__,
                                 "quarn::graphics::VertexFormat::getAttribute");
}

bool VertexFormat::isValid() const
{
    return !m_attributes.empty() &&
           std::all_of(m_attributes.begin(), m_attributes.end(), [](const VertexAttribute& a) { return a.isValid(); });
}

bool VertexFormat::operator==(const VertexFormat& other) const
{
    return std::equal(m_attributes.begin(), m_attributes.end(), other.m_attributes.begin(),
                      other.m_attributes.end(),
                      [](const VertexAttribute& a, const VertexAttribute& b) { return a.sameLayout(b); });
}

void VertexFormat::update()
{
    // Offsets live in one byte: check the whole list before changing anything.
    std::uint32_t stride = 0;
    for (const VertexAttribute& attribute : m_attributes) {
        if (stride > MAX_OFFSET)
            throw quarn::core::Exception("Vertex attribute " + attribute.toString() + " would start at byte " +
                                             std::to_string(stride) + ", past " + std::to_string(MAX_OFFSET),
                                         QUARN_FILE, __LINE__, "quarn::graphics::VertexFormat::update");
        stride += attribute.byteSize();
    }

    m_flags = 0;
    m_stride = 0;
    for (std::size_t i = 0; i < m_attributes.size(); ++i) {
        VertexAttribute& attribute = m_attributes[i];
        const auto offset = static_cast<std::uint8_t>(m_stride);
        attribute.m_offset = offset;
        attribute.m_index = static_cast<std::uint8_t>(i);
        m_stride += attribute.byteSize();

        const quarn::core::Identifier id = attribute.m_identifier;
        if (id == ids::POSITION) {
            m_flags |= VF_POSITION;
            m_offsets[SLOT_POSITION] = offset;
        } else if (id == ids::NORMAL) {
            m_flags |= VF_NORMAL;
            m_offsets[SLOT_NORMAL] = offset;
        } else if (id == ids::COLOR) {
            m_flags |= VF_COLOR;
            if (attribute.m_size == 4)
                m_flags |= VF_COLOR_ALPHA;
            m_offsets[SLOT_COLOR] = offset;
        } else if (id == ids::SECONDARY_COLOR) {
            m_flags |= VF_SECONDARY_COLOR;
            m_offsets[SLOT_SECONDARY_COLOR] = offset;
        } else if (id == ids::FOG_COORD) {
            m_flags |= VF_FOG_COORD;
            m_offsets[SLOT_FOG_COORD] = offset;
        } else if (const int set = ids::textureCoordinateSet(id); set >= 0) {
            // The last texture attribute decides the count.
            m_offsets[SLOT_TEXTURE_COORD0 + set] = offset;
            m_flags = (m_flags & ~std::uint32_t(VF_TEXTURE_COUNT_MASK)) | textureCountFlags(set + 1);
        }
    }
}

void VertexFormat::addAttribute(const VertexAttribute& attribute)
{
    m_attributes.push_back(attribute);
    try {
        update();
    } catch (...) {
        m_attributes.pop_back();
        throw;
    }
}

void VertexFormat::removeAttribute(const VertexAttribute& attribute)
{
    auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
                              [&](const VertexAttribute& a) { return a.sameLayout(attribute); });
    if (found == m_attributes.end())
        return;
    m_attributes.erase(found);
    update();
}

void VertexFormat::clear()
{
    m_attributes.clear();
    update();
}

VertexFormat VertexFormat::merged(const VertexFormat& other) const
{
    VertexFormat result(*this);
    for (const VertexAttribute& attribute : other.m_attributes)
        if (!hasAttribute(attribute.m_identifier))
            result.m_attributes.push_back(attribute);
    result.update();
    return result;
}

VertexFormat VertexFormat::withNormal() const
{
    VertexFormat result(*this);
    result.m_attributes.push_back(VertexAttribute::NORMAL);
    result.update();
    return result;
}

void VertexFormat::removeNormal()
{
    std::erase_if(m_attributes, [](const VertexAttribute& a) { return a.m_identifier == ids::NORMAL; });
    update();
}

std::string VertexFormat::toString() const
{
    std::string text;
    for (const VertexAttribute& attribute : m_attributes) {
        if (!text.empty())
            text += ' ';
        text += attribute.toString();
    }
    return text;
}

VertexFormat VertexFormat::fromString(const std::string& text)
{
    VertexFormat format;
    // Tokens split at white space by hand rather than through a stream:
    // every vertex buffer a scene file loads comes through here. As with a
    // stream, the end is tested only after a token, so an empty text or one
    // that ends in white space reads one empty token, which fails.
    std::size_t at = 0;
    do {
        while (at < text.size() && isSpace(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        const std::string token = text.substr(at, end - at);
        at = end;
        const VertexAttribute attribute = VertexAttribute::fromString(token);
        if (!attribute.isValid())
            throwFromString("Invalid vertex attribute string: " + token);
        format.addAttribute(attribute);
    } while (at < text.size());
    if (!format.isValid())
        throwFromString("Invalid vertex format string: " + text);
    return format;
}

std::ostream& operator<<(std::ostream& out, const VertexFormat& format) { return out << format.toString(); }

} // namespace quarn::graphics
