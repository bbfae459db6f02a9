#pragma once

#include <string>

#include "quarn/core/refptr.h"
#include "quarn/graphics/font.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

// A block of menu text that breaks at spaces so that no line is wider than
// the wrap width, measured in font pixels before any scaling. Line feeds of
// the text count as spaces. Not a window: it takes no input.
class TextField : public quarn::objects::Node
{
public:
    TextField(quarn::graphics::Font* font, float wrapWidth, float scale);
    ~TextField() override;

    // Wraps the text and shows it.
    void setText(const std::u16string& text);

    quarn::gui::GuiText* getTextVisual() const { return m_text.get(); }
    float getWrapWidth() const { return m_wrapWidth; }
    float getTextScale() const { return m_scale; }

    // The wrapped form of a text in a GUI text's font, as setText shows it.
    static std::u16string wrap(const quarn::gui::GuiText& measure, const std::u16string& text, float wrapWidth);

private:
    quarn::gui::GuiTextRefPtr m_text;
    float m_wrapWidth;
    float m_scale;
};

using TextFieldRefPtr = quarn::core::RefPtr<TextField>;

} // namespace quarn::pebblewick
