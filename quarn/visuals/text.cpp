/*
 * Lays out a string as textured quads, one per character other than a line feed, drawn with a
 * sprite material made from the font. The setters store a value and raise the mesh flag; the work
 * happens in updateMesh, which measures the text, sets the centre and half sizes, then passes the
 * quad count from writeQuads to writeIndices. The bounds and intersect run a pending layout first,
 * since they depend on its results. Dropping the material is how a new font or colour reaches the
 * next layout.
 */
#include "quarn/visuals/text.h"

#include <cmath>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/spritematerial.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturecache.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::visuals {

using quarn::graphics::Font;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::math::Vector;

namespace {

// 2-byte indices address 16384 quads; beyond that they would wrap round.
constexpr std::uint32_t MAX_QUADS_16BIT = 65536 / 4;

// Matches FORMAT_FLAGS: three position floats, then two texture coordinates, 5 * 4 = 20 bytes with
// no padding, because writeQuads lays this struct straight over the locked buffer.
struct TextVertex
{
    float x, y, z, u, v;
};
static_assert(sizeof(TextVertex) == 20);

} // namespace

// The layout makes the material from the font, in place of the visual's
// default one.
Text::Text() : m_font(Font::courierFont()) { setMaterial(nullptr); }

// The members are listed by hand, so a new field must be added here too or clones will get its
// default value. The font is shared through its counted pointer.
Text::Text(const Text& other)
    : Visual(other), m_center(other.m_center), m_text(other.m_text), m_bytes(other.m_bytes), m_font(other.m_font),
      m_color(other.m_color), m_halfWidth(other.m_halfWidth), m_halfHeight(other.m_halfHeight),
      m_alignment(other.m_alignment), m_spacing(other.m_spacing)
{
}

void Text::changed() { raiseFlag(FLAG_MESH_DIRTY); }

void Text::setText(const std::u16string& text)
{
    m_text = text;
    changed();
}

void Text::setFont(Font* font)
{
    // Setting the same font again is ignored, so glyphs changed in place do not cause a new layout
    // this way.
    if (font == m_font.get())
        return;
    m_font = font;
    // The glyph rectangles of the new font index its own image: the next
    // layout makes a material of that image. Without a font the last
    // geometry stays, and with it the image that geometry indexes.
    if (font)
        setMaterial(nullptr);
    changed();
}

void Text::setColor(const quarn::graphics::Color& color)
{
    m_color = color;
    // The next layout makes a material of the new colour.
    setMaterial(nullptr);
    changed();
}

void Text::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    changed();
}

void Text::setSpacing(float spacing)
{
    m_spacing = spacing;
    changed();
}

// Needs a font; updateMesh checks that before calling. Named fonts share one cached texture per
// name, and its pixels are filled from the font only when it has none yet.
void Text::makeMaterial()
{
    const std::string& name = m_font->getName();
    quarn::graphics::TextureRefPtr texture;
    if (name.empty()) {
        QUARN_LOG(LOG_WARNING) << "Font has no name" << std::endl;
        texture = new quarn::graphics::Texture;
    } else {
        texture = quarn::graphics::TextureCache::getOrCreate(name);
    }
    if (texture) {
        const quarn::graphics::PixelBuffer* pixels = texture->getPixelBuffer();
        // A font without an image (still being imported) has nothing to copy.
        if ((!pixels || !pixels->created()) && m_font->getImage().created())
            texture->copyFrom(m_font->getImage(), 4);
    }
    quarn::graphics::SpriteMaterialRefPtr material = new quarn::graphics::SpriteMaterial;
    material->setColor(m_color);
    material->setTexture(texture);
    setMaterial(material.get());
}

void Text::updateMesh()
{
    if (!m_font)
        return;
    if (!getMaterial())
        makeMaterial();

    const float h = float(m_font->getSize());
    const std::vector<quarn::graphics::Glyph>& glyphs = m_font->getGlyphs();
    const float width = Font::measureText(m_text.c_str(), m_font->getFirstChar(), glyphs.empty() ? nullptr : glyphs.data(),
                                          m_spacing, float(m_font->getSize() / 2), m_font->getLastChar());
    const float height = Font::textHeight(m_text.c_str(), h);

    float x0 = 0.0f;
    switch (m_alignment) {
    case CENTER:
        x0 = -width / 2;
        m_center.x = 0.0f;
        break;
    case RIGHT:
        x0 = -width;
        m_center.x = -width / 2;
        break;
    case LEFT:
    default:
        m_center.x = width / 2;
        break;
    }
    // The first line is centred on y = 0 and further lines go down: with h = 16 and a height of 32
    // the block runs from 8 to -24, centre -8.
    m_center.y = h / 2 - height / 2;
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;

    writeIndices(writeQuads(x0, h));
}

std::uint32_t Text::writeQuads(float x0, float h)
{
    VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    // A display without buffers (the null display) leaves the visual empty.
    if (!buffer)
        return 0;
    buffer->setFormatFlags(FORMAT_FLAGS);
    // Line feeds are counted though they get no quad, so this is an upper bound: "ab", a line feed
    // and "cd" reserve 20 vertices and use 16.
    const std::uint32_t needed = std::uint32_t(4 * m_text.size());
    if (buffer->getVertexCount() < needed) {
        buffer->setCount(0);
        buffer->setCount(needed);
    }
    if (m_text.empty())
        return 0;

    // The same width for characters without a glyph that updateMesh gives to measureText; a size
    // of 15 gives 7.
    const std::int32_t outsideWidth = m_font->getSize() / 2;
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    auto* out = lock.as<TextVertex>();
    float x = x0;
    float top = h / 2;
    float bottom = -h / 2;
    std::uint32_t quads = 0;
    for (char16_t c : m_text) {
        if (c == 10) {
            top -= h;
            bottom -= h;
            x = 0.0f;
            continue;
        }
        float left = 0.0f, upper = 0.0f, right = 0.0f, lower = 0.0f, advance = 0.0f;
        float w = float(outsideWidth);
        if (const quarn::graphics::Glyph* glyph = m_font->getGlyph(c)) {
            left = glyph->s0;
            upper = glyph->t0;
            right = glyph->s1;
            lower = glyph->t1;
            w = float(glyph->width);
            advance = glyph->advance;
        }
        // Indexed by quads written, not by character, so line feeds leave no gaps for the index
        // pattern to run into.
        TextVertex* quad = out + 4 * quads;
        quad[0] = {x, top, 0.0f, left, upper};
        quad[1] = {x, bottom, 0.0f, left, lower};
        quad[2] = {x + w, bottom, 0.0f, right, lower};
        quad[3] = {x + w, top, 0.0f, right, upper};
        x += m_spacing + advance;
        ++quads;
    }
    return quads;
}

void Text::writeIndices(std::uint32_t quads)
{
    IndexBuffer* indices = getOrCreateIndexBuffer(USAGE);
    if (!indices)
        return;
    indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    const std::uint32_t count = 6 * quads;
    // The pattern depends only on the quad number, so a shorter text just narrows the range and
    // keeps the indices already written.
    indices->setRange(0, std::int32_t(count));
    // Past 16384 quads 2-byte indices would wrap and draw the wrong
    // characters; such texts get 4-byte indices, which later shorter texts
    // keep rather than rewriting the buffer.
    const std::uint32_t size = quads > MAX_QUADS_16BIT ? 4 : 2;
    bool rewrite = indices->getIndexCount() < count;
    if (indices->getElementSize() != size && (size == 4 || indices->getElementSize() != 4)) {
        indices->setElementSize(size);
        rewrite = true;
    }
    if (!rewrite)
        return;
    indices->setCount(0);
    indices->setCount(count);
    if (count == 0)
        return;
    quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* data = lock.data();
    const std::uint32_t width = indices->getElementSize();
    std::uint32_t position = 0;
    for (std::uint32_t i = 0; i < quads; ++i) {
        const std::uint32_t b = 4 * i;
        // Two triangles with the same winding: top left, bottom left, bottom right, then top
        // right, top left, bottom right. Quad 1 gives 4, 5, 6, 7, 4, 6.
        for (std::uint32_t index : {b, b + 1, b + 2, b + 3, b, b + 2})
            IndexBuffer::writeIndex(data, width, position++, index);
    }
}

float Text::boundingSphereRadius()
{
    updateMeshIfDirty();
    // Half the diagonal of the block: half sizes 3 and 4 give 5.
    return std::sqrt(m_halfWidth * m_halfWidth + m_halfHeight * m_halfHeight);
}

Vector Text::boundingSphereCenter()
{
    updateMeshIfDirty();
    return m_center;
}

void Text::getExtent(Vector& minimum, Vector& maximum)
{
    updateMeshIfDirty();
    minimum.x = m_center.x - m_halfWidth;
    minimum.y = m_center.y - m_halfHeight;
    maximum.x = m_center.x + m_halfWidth;
    maximum.y = m_center.y + m_halfHeight;
}

const quarn::scene::IntersectionList& Text::intersect(const quarn::math::Ray& ray, quarn::objects::Node* node)
{
    updateMeshIfDirty();
    // Cleared before the early return, so an empty text answers an empty list and not the hits of
    // an earlier ray.
    clearIntersections();
    if (m_text.empty())
        return m_intersections;
    return Visual::intersect(ray, node);
}

} // namespace quarn::visuals
