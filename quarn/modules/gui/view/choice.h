#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/graphics/color.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

class ChoiceSelectionWindow;

// A drop-down list: a field showing the selected entry with a select button
// at its right end. A press and release on it opens the selection list
// below it; a click in the list selects the entry under the cursor and
// fires "evtchoice" with the entry and its index.
class Choice : public Window
{
public:
    // 0 closed, 1 pressed with the cursor off the choice, 2 pressed with the
    // cursor on it, 3 open.
    enum State : std::int32_t { STATE_CLOSED = 0, STATE_PRESSED_OFF = 1, STATE_PRESSED = 2, STATE_OPEN = 3 };

    explicit Choice(Style style = WindowRectangle::NORMAL_BORDER);
    ~Choice() override;

    void setColor(const quarn::graphics::Color& color) override;
    void setSize(float width, float height) override;
    // Makes the select button and the text once, the list anew every time.
    void build() override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    void onLeftDown() override;
    void onLeftUp() override;

    // Appends the entry unless an equal one is there; nothing is refreshed.
    void addChoice(const std::u16string& text);
    // Appends the entry even when an equal one is present, so entries can
    // stand for items one to one.
    void appendChoice(const std::u16string& text) { m_entries.push_back(text); }
    const std::vector<std::u16string>& getEntries() const { return m_entries; }
    // An index past the entries keeps the selection, which is still shown
    // and, unless silent, fired.
    void setSelection(std::int32_t index, bool silent);
    std::int32_t getSelection() const { return m_selection; }
    // The first equal entry, else the first entry.
    void selectText(const std::u16string& text, bool silent);
    // Drops the button, the text and the list and builds again.
    void recreate();
    // The field alone, for choices that wear a picture: built again without
    // the select button.
    void removeDecoration();

    ChoiceSelectionWindow* getSelectionWindow() const;
    // A later build replaces it again.
    void setSelectionWindow(ChoiceSelectionWindow* window);
    std::int32_t getState() const { return m_state; }
    void setState(std::int32_t state) { m_state = state; }
    Window* getSelectButton() const { return m_selectButton.get(); }
    GuiText* getGuiText() const { return m_text.get(); }

    // Read when the choice is built.
    const quarn::graphics::Color& getHighlightColor() const { return m_highlightColor; }
    void setHighlightColor(const quarn::graphics::Color& color) { m_highlightColor = color; }
    const quarn::graphics::Color& getTextColor() const { return m_textColor; }
    void setTextColor(const quarn::graphics::Color& color) { m_textColor = color; }
    const quarn::graphics::Color& getFillColor() const { return m_fillColor; }
    void setFillColor(const quarn::graphics::Color& color) { m_fillColor = color; }
    bool hasNoSelectButton() const { return m_noSelectButton; }
    void setNoSelectButton(bool none) { m_noSelectButton = none; }

    // The select button's width.
    static constexpr float SELECT_BUTTON_WIDTH = 25.0f;

private:
    // Owned through the choice's children.
    quarn::objects::Node* m_textNode = nullptr;
    GuiTextRefPtr m_text;
    WindowRefPtr m_selectButton;
    quarn::core::RefPtr<ChoiceSelectionWindow> m_selectionWindow;
    std::int32_t m_state = STATE_CLOSED;
    std::vector<std::u16string> m_entries;
    std::int32_t m_selection = 0;
    quarn::graphics::Color m_highlightColor;
    quarn::graphics::Color m_textColor;
    quarn::graphics::Color m_fillColor;
    bool m_noSelectButton = false;
};

using ChoiceRefPtr = quarn::core::RefPtr<Choice>;

} // namespace quarn::gui
