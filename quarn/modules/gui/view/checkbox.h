#pragma once

#include <cstdint>

#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// A box with a label beside it that a click toggles; "evtcheckbox" fires
// with 1 or 0 whenever the click changes the checked flag.
class CheckBox : public Window
{
public:
    // 0 unchecked, 1/2 pressed while unchecked (cursor off/over), 3 checked,
    // 4/5 pressed while checked (cursor off/over).
    enum VisualState : std::int32_t {
        STATE_UNCHECKED = 0,
        STATE_UNCHECKED_PRESSED_OFF = 1,
        STATE_UNCHECKED_PRESSED = 2,
        STATE_CHECKED = 3,
        STATE_CHECKED_PRESSED_OFF = 4,
        STATE_CHECKED_PRESSED = 5
    };

    explicit CheckBox(bool checked = false, Style style = WindowRectangle::NORMAL_BORDER);

    void clip(ClipRectangle rectangle) override;
    void build() override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    void onLeftDown() override;
    void onLeftUp() override;
    void onEnabledChanged() override;

    bool isChecked() const { return m_checked; }
    // Fires nothing.
    void setChecked(bool checked);
    void setCheckedTexture(quarn::graphics::Texture* texture) { m_checkedTexture = texture; }
    void setUncheckedTexture(quarn::graphics::Texture* texture) { m_uncheckedTexture = texture; }
    // Drops the box and the label and builds them again.
    void recreate();
    // The box alone, for check boxes that wear pictures: the label goes, the
    // box moves to the check box's corner and the check box takes the box's
    // size, so the box's picture covers it exactly. A later build or
    // recreate brings the margin and the label back.
    void removeDecoration();
    void setVisualState(std::int32_t state);
    std::int32_t getVisualState() const { return m_visualState; }

    quarn::objects::Node* getLabelNode() const { return m_labelNode.get(); }
    GuiText* getLabelText() const { return m_labelText.get(); }
    quarn::objects::Node* getBoxNode() const { return m_boxNode.get(); }
    WindowRectangle* getBoxRectangle() const { return m_boxRectangle.get(); }

    float boxWidth = 8.0f;
    float boxHeight = 8.0f;

private:
    // The fill, unless an unchecked texture makes the box a picture.
    void fillOnly(const quarn::graphics::Color& color);
    void showFace(quarn::graphics::Texture* texture, const quarn::graphics::Color& color);

    quarn::objects::NodeRefPtr m_labelNode;
    GuiTextRefPtr m_labelText;
    quarn::objects::NodeRefPtr m_boxNode;
    WindowRectangleRefPtr m_boxRectangle;
    std::int32_t m_visualState;
    bool m_checked;
    quarn::graphics::TextureRefPtr m_checkedTexture;
    quarn::graphics::TextureRefPtr m_uncheckedTexture;
};

using CheckBoxRefPtr = quarn::core::RefPtr<CheckBox>;

} // namespace quarn::gui
