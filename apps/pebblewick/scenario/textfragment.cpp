/*
 * Shows a run of text one character at a time. The constructor builds and measures the whole run;
 * showNext() then rebuilds the mesh from a longer prefix, while width and height stay those of the
 * full text.
 */
#include "apps/pebblewick/scenario/textfragment.h"

#include "apps/pebblewick/scenario/bubbletextrow.h"
#include "quarn/graphics/filters/xformvertexfilter.h"
#include "quarn/math/matrix.h"

namespace quarn::pebblewick {

TextFragment::TextFragment(const std::wstring& text, BubbleTextRow* row)
    : TextFragment(text, row->currentFont(), row->currentColor(), row->getScale())
{
}

TextFragment::TextFragment(const std::wstring& text, quarn::graphics::Font* font,
                           const quarn::graphics::Color& color, float scale)
    : m_string(text), m_scale(scale)
{
    // Without the game's font the run takes no room and draws nothing.
    if (!font)
        return;
    m_visual = new quarn::gui::GuiText();
    m_visual->setFont(font);
    m_visual->setColor(color);
    build(m_string);
    const std::u16string wide(m_string.begin(), m_string.end());
    // build() scales only the mesh vertices, so the size measured from the GuiText is scaled here
    // separately.
    m_width = m_scale * static_cast<float>(m_visual->textWidth(wide));
    m_height = m_scale * m_visual->textHeight(wide);
    setVisual(m_visual.get());
}

TextFragment::~TextFragment() = default;

void TextFragment::build(const std::wstring& shown)
{
    m_visual->setText(std::u16string(shown.begin(), shown.end()));
    // The mesh must be current first, as the filter scales the vertices in place.
    m_visual->updateMeshIfDirty();
    if (quarn::graphics::VertexBuffer* vertices = m_visual->getVertexBuffer()) {
        quarn::graphics::filters::XFormVertexFilter filter(
            quarn::math::Matrix::scaleMatrix(m_scale, m_scale, 1.0f));
        filter.filter(*vertices, *vertices);
    }
}

bool TextFragment::isComplete() const { return m_revealed >= static_cast<int>(m_string.size()); }

void TextFragment::showNext()
{
    hide(false, true);
    if (isComplete())
        return;
    // For "abc" three calls show "a", "ab" and "abc", and a fourth adds nothing. Without a font
    // the count still advances, so the fragment completes all the same.
    ++m_revealed;
    if (m_visual)
        build(m_string.substr(0, static_cast<std::size_t>(m_revealed)));
}

} // namespace quarn::pebblewick
