#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "quarn/math/vector.h"
#include "quarn/visuals/text.h"

namespace quarn::gui {

// The text of every label and field: builds only the glyphs whose cells lie
// near its clipping rectangle, scrolled by the clipping position, and cuts
// the rest with clip planes. Also measures texts for layout, carets and
// hit tests.
class GuiText : public quarn::visuals::Text
{
public:
    static constexpr float NO_CLIPPING = std::numeric_limits<float>::max();

    GuiText();
    GuiText(const GuiText& other) = default;

    void updateMesh() override;
    Visual* clone() const override { return new GuiText(*this); }

    float getScaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float factor) { m_scaleFactor = factor; }
    float getClippingPositionX() const { return m_clippingPositionX; }
    // Negative values become 0, the rest round to whole pixels.
    void setClippingPositionX(float x);
    float getClippingPositionY() const { return m_clippingPositionY; }
    void setClippingPositionY(float y);
    float getClippingWidth() const { return m_clippingWidth; }
    void setClippingWidth(float width);
    float getClippingHeight() const { return m_clippingHeight; }
    void setClippingHeight(float height);
    std::int32_t getLineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(std::int32_t spacing) { m_lineSpacing = spacing; }

    // The widest line in whole pixels; the spacing between glyphs is cut
    // to a whole number.
    std::int32_t textWidth(const std::u16string& text) const;
    float textHeight(const std::u16string& text) const;
    // Where a caret before the character goes, in the text's space.
    quarn::math::Vector cursorPosition(std::int32_t index) const;
    // The index of the character under the point of the text's space.
    std::int32_t hitTest(float x, float y) const;
    // Moves the built glyphs so the text's box is centred (0), starts (1) or
    // ends (2) at x = 0; the next rebuild undoes it.
    void align(std::int32_t kind);
    // Switches the material's clip planes 0 to 3 off.
    void clearStateFlags();

    // The cells that the build keeps: left, top, right, bottom.
    float glyphWindowLeft() const { return m_windowLeft; }
    float glyphWindowTop() const { return m_windowTop; }
    float glyphWindowRight() const { return m_windowRight; }
    float glyphWindowBottom() const { return m_windowBottom; }
    std::uint32_t builtGlyphCount() const { return m_glyphCount; }

private:
    float lineHeight() const;
    float advanceOf(char16_t c) const;
    // Advances of the first count characters from start, with the full
    // spacing between them.
    float lineWidth(const std::u16string& text, std::size_t start, std::size_t count) const;
    void computeGlyphWindow();
    void clipMaterial();
    void writeIndices(std::uint32_t glyphs);

    float m_scaleFactor = 1.0f;
    float m_clippingPositionX = 0.0f;
    float m_clippingPositionY = 0.0f;
    float m_clippingWidth = NO_CLIPPING;
    float m_clippingHeight = NO_CLIPPING;
    std::int32_t m_lineSpacing = 0;
    float m_windowLeft = 0.0f;
    float m_windowTop = 0.0f;
    float m_windowRight = 0.0f;
    float m_windowBottom = 0.0f;
    std::uint32_t m_glyphCount = 0;
};

using GuiTextRefPtr = quarn::core::RefPtr<GuiText>;

} // namespace quarn::gui
