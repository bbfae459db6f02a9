#pragma once

#include <cstdint>

#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// A push button with a centred label and optional faces for the normal,
// hovered and pressed looks. Pressing and releasing over it fires
// "evtbutton"; releasing elsewhere fires nothing.
class Button : public Window
{
public:
    // 0 normal, 1 hovered, 2 pressed with the cursor off, 3 pressed over it.
    enum VisualState : std::int32_t { STATE_NORMAL = 0, STATE_OVER = 1, STATE_PRESSED_OFF = 2, STATE_PRESSED = 3 };

    explicit Button(Style style = WindowRectangle::NORMAL_BORDER);

    void setSize(float width, float height) override;
    void build() override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    void onLeftDown() override;
    void onLeftUp() override;
    void onEnabledChanged() override;

    const quarn::graphics::Texture* getUnpressedTexture() const { return m_unpressedTexture.get(); }
    void setUnpressedTexture(quarn::graphics::Texture* texture);
    const quarn::graphics::Texture* getMouseOverTexture() const { return m_mouseOverTexture.get(); }
    void setMouseOverTexture(quarn::graphics::Texture* texture);
    const quarn::graphics::Texture* getPressedTexture() const { return m_pressedTexture.get(); }
    void setPressedTexture(quarn::graphics::Texture* texture);
    void setTextures(quarn::graphics::Texture* unpressed, quarn::graphics::Texture* mouseOver,
                     quarn::graphics::Texture* pressed);

    // The model's label and the label window's text; an empty label
    // detaches the label window.
    void setLabel(const std::u16string& text);
    void layoutLabel();
    // Ignored until the button has a rectangle.
    void setVisualState(std::int32_t state);
    std::int32_t getVisualState() const { return m_visualState; }
    StaticText* getLabel() const { return m_label.get(); }

private:
    void face(const quarn::graphics::Color& color, quarn::graphics::Texture* texture);

    StaticTextRefPtr m_label;
    std::int32_t m_visualState = STATE_NORMAL;
    quarn::graphics::TextureRefPtr m_unpressedTexture;
    quarn::graphics::TextureRefPtr m_mouseOverTexture;
    quarn::graphics::TextureRefPtr m_pressedTexture;
};

using ButtonRefPtr = quarn::core::RefPtr<Button>;

} // namespace quarn::gui
