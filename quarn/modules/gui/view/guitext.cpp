/*
 * Lays out text as one textured quad per character and measures it for carets and hit tests. The
 * clipping setters store their value, recompute the glyph window and mark the mesh dirty;
 * updateMesh then picks the characters inside that window, writes their vertices and indices and,
 * when there is no material, makes one with clip planes. The selection measures lines downward
 * from the first, while vertices, carets and hit points have y growing upward. advanceOf and
 * lineWidth need a font, so their callers test for one first.
 */
#include "quarn/modules/gui/view/guitext.h"

#include <algorithm>
#include <cmath>

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/plane.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

using quarn::graphics::Glyph;
using quarn::math::Vector;

namespace {

struct GlyphVertex
{
    float x, y, z, u, v;
};

// The character whose top offset sets the first line's reference height.
constexpr char16_t REFERENCE_CHARACTER = 205;

// Negative values become 0; halves round away from zero.
float wholeNonNegative(float value) { return std::round(std::max(value, 0.0f)); }

bool finite(float value) { return value < GuiText::NO_CLIPPING; }

} // namespace

GuiText::GuiText()
{
    // Letters spread a little on tall displays.
    const float height = quarn::graphics::Display::displayCreated()
        ? float(quarn::graphics::Display::instance().height()) : 0.0f;
    setSpacing(height * (1.0f / 1200.0f));
    setColor(GuiManager::defaultTextColor());
    computeGlyphWindow();
    raiseFlag(FLAG_MESH_DIRTY);
}

float GuiText::lineHeight() const { return getFont() ? float(getFont()->getSize()) : 0.0f; }

// The font must not be null. A character without a glyph advances half the font size, the same
// width updateMesh gives its quad.
float GuiText::advanceOf(char16_t c) const
{
    const quarn::graphics::Font* font = getFont();
    if (const Glyph* glyph = font->getGlyph(c))
        return glyph->advance;
    return float(font->getSize()) * 0.5f;
}

// Widens the clipping rectangle by one line height on every side, so characters cut by an edge are
// still built and left to the clip planes. With position 100, width 200 and a font of size 16 the
// window runs from 84 to 316. Adding such a margin to NO_CLIPPING rounds back to the same float,
// so an unlimited side stays unlimited.
void GuiText::computeGlyphWindow()
{
    const float l = lineHeight();
    m_windowLeft = m_clippingPositionX - l;
    m_windowTop = m_clippingPositionY - l;
    m_windowRight = m_clippingPositionX + m_clippingWidth + l;
    m_windowBottom = m_clippingPositionY + m_clippingHeight + l;
}

// Scrolling moves the vertices and not the planes, which lie in the text's own space, so the
// material is kept.
void GuiText::setClippingPositionX(float x)
{
    m_clippingPositionX = wholeNonNegative(x);
    computeGlyphWindow();
    raiseFlag(FLAG_MESH_DIRTY);
    notifyChange();
}

void GuiText::setClippingPositionY(float y)
{
    m_clippingPositionY = wholeNonNegative(y);
    computeGlyphWindow();
    raiseFlag(FLAG_MESH_DIRTY);
    notifyChange();
}

void GuiText::setClippingWidth(float width)
{
    m_clippingWidth = width;
    computeGlyphWindow();
    // The next build makes a material with planes for the new size.
    setMaterial(nullptr);
    raiseFlag(FLAG_MESH_DIRTY);
    notifyChange();
}

void GuiText::setClippingHeight(float height)
{
    m_clippingHeight = height;
    computeGlyphWindow();
    setMaterial(nullptr);
    raiseFlag(FLAG_MESH_DIRTY);
    notifyChange();
}

// Normals point into the kept area: planes 0 and 2 bound left and right, 1 and 3 top and bottom.
// At a width of 200 the constants of 0 and 2 are -1 and 198. Planes 2 and 3 stay off when their
// side is unlimited.
void GuiText::clipMaterial()
{
    using quarn::math::Plane;
    quarn::graphics::Shader* shader = getMaterial() ? getMaterial()->shader() : nullptr;
    if (!shader)
        return;
    quarn::graphics::CullState* cull = shader->getOrCreateCullState();
    cull->setClipPlane(0, Plane(Vector(1.0f, 0.0f, 0.0f), -1.0f));
    cull->setClipPlane(1, Plane(Vector(0.0f, -1.0f, 0.0f), -1.0f));
    cull->setClipPlane(2, Plane(Vector(-1.0f, 0.0f, 0.0f), m_clippingWidth - 2.0f));
    cull->setClipPlane(3, Plane(Vector(0.0f, 1.0f, 0.0f), m_clippingHeight - 2.0f));
    cull->enableClipPlane(0, true);
    cull->enableClipPlane(1, true);
    cull->enableClipPlane(2, finite(m_clippingWidth));
    cull->enableClipPlane(3, finite(m_clippingHeight));
}

// The planes stay off until updateMesh makes a new material, because clipMaterial runs only then;
// setting the clipping width or height leads to that, setting the position does not.
void GuiText::clearStateFlags()
{
    quarn::graphics::Shader* shader = getMaterial() ? getMaterial()->shader() : nullptr;
    if (!shader)
        return;
    quarn::graphics::CullState* cull = shader->getOrCreateCullState();
    for (std::uint32_t i = 0; i < 4; ++i)
        cull->enableClipPlane(i, false);
}

void GuiText::updateMesh()
{
    const quarn::graphics::Font* font = getFont();
    if (!font)
        return;
    const std::u16string& text = getText();
    const float l = lineHeight();
    const float half = float(font->getSize()) * 0.5f;

    // Which characters have their whole cell inside the glyph window. Lines
    // above it are skipped whole and the walk ends at the first line below.
    std::vector<std::uint32_t> selected;
    {
        float lineTop = 0.0f;
        std::size_t i = 0;
        while (i < text.size() && lineTop + l <= m_windowBottom) {
            const std::size_t lineEnd = std::min(text.find(u'\n', i), text.size());
            if (lineTop >= m_windowTop) {
                float pen = 0.0f;
                for (std::size_t k = i; k < lineEnd; ++k) {
                    const float a = advanceOf(text[k]);
                    if (pen >= m_windowLeft && pen + a <= m_windowRight)
                        selected.push_back(std::uint32_t(k));
                    pen += a;
                }
            }
            i = lineEnd + 1;
            lineTop += l;
        }
    }
    // Resetting the count makes the next writeIndices refill the index buffer, since that is never
    // called with 0 glyphs.
    if (selected.empty()) {
        clearSubMeshes();
        m_glyphCount = 0;
        return;
    }
    if (!getMaterial()) {
        makeMaterial();
        clipMaterial();
    }

    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    // A display without buffers (the null display) leaves the visual empty.
    if (!buffer)
        return;
    buffer->setFormatFlags(FORMAT_FLAGS);
    const std::uint32_t glyphs = std::uint32_t(selected.size());
    if (buffer->getVertexCount() != 4 * glyphs)
        buffer->setCount(4 * glyphs);
    {
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        auto* out = lock.as<GlyphVertex>();
        const Glyph* reference = font->getGlyph(REFERENCE_CHARACTER);
        // Top offsets grow downward. With a reference offset of 3 the line reference is 1, and a
        // glyph with offset 7 and height 8 spans -6 to -14; each further line lies l lower.
        float lineReference = (reference ? reference->offsetY : 0.0f) - 2.0f;
        const float x0 = m_clippingPositionX;
        const float y0 = m_clippingPositionY;
        const float s = getSpacing();
        std::size_t next = 0;
        std::size_t i = 0;
        // Every character of a line with built glyphs moves the pen, so
        // skipped glyphs keep the places of the built ones; lines without
        // any are stepped over whole.
        while (next < selected.size()) {
            const std::size_t lineEnd = std::min(text.find(u'\n', i), text.size());
            float pen = 0.0f;
            // selected holds ascending indices, so the single cursor next is enough. When the next
            // selected index lies beyond this line, the condition fails at once and the line is
            // not measured.
            for (std::size_t k = i; k < lineEnd && selected[next] < lineEnd; ++k) {
                const Glyph* glyph = font->getGlyph(text[k]);
                const float a = glyph ? glyph->advance : half;
                if (selected[next] == k) {
                    const float h = glyph ? float(glyph->height) : half;
                    const float top = lineReference - (glyph ? glyph->offsetY : 0.0f);
                    const float bottom = top - h;
                    // The quad is the glyph's own box, one pixel per texel,
                    // at the whole pixel nearest to where the pen puts it: a
                    // box stretched to the advance, or sampled between
                    // pixels, draws a thin stem heavy or as two. Ink that
                    // would start left of the line (a "J" hooks back) starts
                    // at it, where the left clip plane keeps it.
                    const float left = glyph ? std::max(std::round(pen + glyph->offsetX), 0.0f) : pen;
                    const float right = left + (glyph ? float(glyph->width) : a);
                    const float s0 = glyph ? glyph->s0 : 0.0f, t0 = glyph ? glyph->t0 : 0.0f;
                    const float s1 = glyph ? glyph->s1 : 0.0f, t1 = glyph ? glyph->t1 : 0.0f;
                    // The corners go top left, bottom left, bottom right, top right, the order
                    // writeIndices counts on. Subtracting x0 and adding y0 scrolls: a vertical
                    // position of 40 lifts the text by 40.
                    GlyphVertex* quad = out + 4 * next;
                    quad[0] = {left - x0 + 0.5f, y0 + top + 0.5f, 0.0f, s0, t0};
                    quad[1] = {left - x0 + 0.5f, y0 + bottom + 0.5f, 0.0f, s0, t1};
                    quad[2] = {right - x0 + 0.5f, y0 + bottom + 0.5f, 0.0f, s1, t1};
                    quad[3] = {right - x0 + 0.5f, y0 + top + 0.5f, 0.0f, s1, t0};
                    // The loop condition reads selected[next], so the loop has to end here once
                    // next has passed the last entry.
                    if (++next == selected.size())
                        break;
                }
                pen += a + s;
            }
            i = lineEnd + 1;
            lineReference -= l;
        }
    }
    writeIndices(glyphs);
}

// Needs at least one glyph, as 4 * glyphs - 1 would wrap at 0. The indices depend on the count
// alone, so an equal count keeps the buffer when just the characters or the position changed.
void GuiText::writeIndices(std::uint32_t glyphs)
{
    quarn::graphics::IndexBuffer* indices = getOrCreateIndexBuffer(USAGE);
    if (!indices)
        return;
    indices->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
    if (glyphs == m_glyphCount && indices->getIndexCount() == 6 * glyphs)
        return;
    m_glyphCount = glyphs;
    // Fitted to the highest index before the element size is read below: 3 glyphs use vertices 0
    // to 11 and 18 indices.
    indices->fitIndexSize(4 * glyphs - 1);
    indices->setCount(6 * glyphs);
    quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* data = lock.data();
    const std::uint32_t width = indices->getElementSize();
    std::uint32_t position = 0;
    for (std::uint32_t k = 0; k < glyphs; ++k) {
        const std::uint32_t b = 4 * k;
        // Two triangles share the diagonal from top left to bottom right, both wound
        // counterclockwise with y up.
        for (std::uint32_t index : {b, b + 1, b + 2, b + 3, b, b + 2})
            quarn::graphics::IndexBuffer::writeIndex(data, width, position++, index);
    }
}

std::int32_t GuiText::textWidth(const std::u16string& text) const
{
    if (!getFont())
        return 0;
    // A spacing of 1.8 counts as 1 here: three characters of advance 7 measure 21 + 2 = 23,
    // whereas lineWidth would give 24.6.
    const float s = std::trunc(getSpacing());
    float widest = 0.0f;
    float line = 0.0f;
    bool first = true;
    for (char16_t c : text) {
        if (c == u'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            first = true;
            continue;
        }
        line += advanceOf(c) + (first ? 0.0f : s);
        first = false;
    }
    return std::int32_t(std::max(widest, line));
}

// An empty text counts as one line. Size 16, line spacing 2 and one line feed give 16 + 18 = 34.
float GuiText::textHeight(const std::u16string& text) const
{
    const float l = lineHeight();
    const auto feeds = std::count(text.begin(), text.end(), u'\n');
    return l + float(feeds) * (l + float(m_lineSpacing));
}

float GuiText::lineWidth(const std::u16string& text, std::size_t start, std::size_t count) const
{
    float width = 0.0f;
    for (std::size_t k = 0; k < count; ++k)
        width += advanceOf(text[start + k]) + (k ? getSpacing() : 0.0f);
    return width;
}

// Clamps index to the text. y is the bottom of the caret's line: in "ab\nc" index 4 finds
// lineStart 3 and one feed, so with size 16, no line spacing and no scrolling y is -32.
Vector GuiText::cursorPosition(std::int32_t index) const
{
    const std::u16string& text = getText();
    const std::size_t end = std::min<std::size_t>(std::size_t(std::max(index, 0)), text.size());
    std::size_t lineStart = 0;
    std::size_t feeds = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == u'\n') {
            lineStart = i + 1;
            ++feeds;
        }
    const float l = lineHeight();
    const float x = (getFont() ? lineWidth(text, lineStart, end - lineStart) : 0.0f) + 1.0f - m_clippingPositionX;
    const float y = m_clippingPositionY - l - (l + float(m_lineSpacing)) * float(feeds);
    return Vector(x, y, 0.0f, 1.0f);
}

std::int32_t GuiText::hitTest(float x, float y) const
{
    const std::u16string& text = getText();
    const std::int32_t length = std::int32_t(text.size());
    if (!getFont())
        return length;
    const std::int32_t line = std::int32_t((m_clippingPositionY - y) / (lineHeight() + float(m_lineSpacing)));
    std::int32_t start = 0;
    for (std::int32_t feeds = 0; feeds < line; ++start) {
        if (start >= length)
            return length;
        if (text[start] == u'\n')
            ++feeds;
    }
    // Measures ever longer beginnings of the line until one passes x: at advance 10 without
    // spacing or scrolling, x = 25 in "abcd" stops at k = 3 and gives index 2.
    for (std::int32_t k = 0;; ++k) {
        const std::int32_t current = start + k;
        if (current < length && text[current] == u'\n')
            return current;
        if (lineWidth(text, std::size_t(start), std::size_t(std::min(k, length - start))) - m_clippingPositionX > x)
            return current - 1;
        if (current >= length)
            return length;
    }
}

void GuiText::align(std::int32_t kind)
{
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    if (kind < 0 || kind > 2 || !buffer || m_glyphCount == 0)
        return;
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    auto* vertices = lock.as<GlyphVertex>();
    const std::uint32_t count = std::min(buffer->getVertexCount(), 4 * m_glyphCount);
    // With edges at 0.5 and 41.5, centring shifts by -21, which puts them at -20.5 and 20.5.
    float minimum = vertices[0].x, maximum = vertices[0].x;
    for (std::uint32_t i = 1; i < count; ++i) {
        minimum = std::min(minimum, vertices[i].x);
        maximum = std::max(maximum, vertices[i].x);
    }
    // A whole number of pixels, so the glyphs keep the whole-pixel places the
    // build gave them: half a pixel off puts every texel between two.
    const float shift = std::round(kind == 0 ? -(minimum + maximum) * 0.5f : kind == 1 ? -minimum : -maximum);
    for (std::uint32_t i = 0; i < count; ++i)
        vertices[i].x += shift;
}

} // namespace quarn::gui
