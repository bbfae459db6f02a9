#pragma once

#include <string>

#include "quarn/graphics/font.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// A window showing one text and nothing else; never hit by the cursor. Its
// own rectangle stays hidden while the text node under it is drawn.
class StaticText : public Window
{
public:
    StaticText() : Window(WindowRectangle::NO_BORDER) {}

    void build() override;
    void onEnabledChanged() override;
    void clip(ClipRectangle rectangle) override;
    void unclip() override;

    // Takes effect when build makes the text node.
    void setFont(quarn::graphics::Font* font) { m_font = font; }
    // Empty before build.
    std::u16string getText() const;
    // Changes what is shown, not the model's label; nothing before build.
    void setText(const std::u16string& text);
    GuiText* getGuiText() const { return m_text.get(); }
    quarn::objects::Node* getTextNode() const { return m_textNode; }

protected:
    quarn::objects::Node* m_textNode = nullptr;
    GuiTextRefPtr m_text;
    quarn::graphics::FontRefPtr m_font;
};

using StaticTextRefPtr = quarn::core::RefPtr<StaticText>;

// A static text on a 0 × 0 model of that name and label; no reference is
// held on the result.
StaticText* createStaticText(const std::string& name, const std::u16string& label);

} // namespace quarn::gui
