#include "apps/pebblewick/menu/textfield.h"

#include <cmath>
#include <cstdint>

namespace quarn::pebblewick {

namespace {

// A run of characters with its width measured as GuiText::textWidth does,
// grown one character at a time instead of measured anew.
class MeasuredRun
{
public:
    MeasuredRun(const quarn::graphics::Font* font, float spacing) : m_font(font), m_spacing(spacing) {}

    void append(char16_t c)
    {
        m_sum += advance(c) + (m_text.empty() ? 0.0f : m_spacing);
        m_text.push_back(c);
    }
    void append(const std::u16string& text)
    {
        for (char16_t c : text)
            append(c);
    }
    void clear()
    {
        m_text.clear();
        m_sum = 0.0f;
    }
    bool empty() const { return m_text.empty(); }
    const std::u16string& text() const { return m_text; }
    // Whole pixels, as the GUI measures.
    std::int32_t width() const { return std::int32_t(m_sum); }

private:
    // The pen advance the GUI text lays a character out with.
    float advance(char16_t c) const
    {
        if (!m_font)
            return 0.0f;
        if (const quarn::graphics::Glyph* glyph = m_font->getGlyph(c))
            return glyph->advance;
        return float(m_font->getSize()) * 0.5f;
    }

    const quarn::graphics::Font* m_font;
    float m_spacing;
    std::u16string m_text;
    float m_sum = 0.0f;
};

} // namespace

TextField::TextField(quarn::graphics::Font* font, float wrapWidth, float scale)
    : m_text(new quarn::gui::GuiText()), m_wrapWidth(wrapWidth), m_scale(scale)
{
    m_text->setFont(font);
    setVisual(m_text.get());
    setScaleXYZ(scale, scale, 1.0f);
}

TextField::~TextField() { m_text = nullptr; }

std::u16string TextField::wrap(const quarn::gui::GuiText& measure, const std::u16string& text, float wrapWidth)
{
    const float spacing = std::trunc(measure.getSpacing());
    std::u16string result;
    MeasuredRun line(measure.getFont(), spacing);
    MeasuredRun word(measure.getFont(), spacing);
    const auto tooWide = [&] { return float(word.width() + line.width()) > wrapWidth; };
    for (char16_t c : text) {
        const char16_t shown = c == u'\n' ? u' ' : c;
        word.append(shown);
        if (shown == u' ') {
            line.append(word.text());
            word.clear();
        }
        if (tooWide() && !line.empty()) {
            result += line.text();
            result += u'\n';
            line.clear();
        }
        // A word wider than a whole line is broken where it stops fitting:
        // what fitted gets a line of its own and the rest goes on.
        if (line.empty() && tooWide() && word.text().size() > 1) {
            const std::u16string head = word.text();
            result.append(head, 0, head.size() - 1);
            result += u'\n';
            word.clear();
            word.append(head.back());
        }
    }
    result += line.text();
    result += word.text();
    return result;
}

void TextField::setText(const std::u16string& text)
{
    m_text->setText(wrap(*m_text, text, m_wrapWidth));
    m_text->notifyChange();
}

} // namespace quarn::pebblewick
