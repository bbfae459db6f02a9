#pragma once

#include <cstdint>
#include <string>

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/modalwindow.h"
#include "quarn/modules/gui/view/windowrectangle.h"

namespace quarn::gui {

class Choice;

// The list a choice opens below itself: up to rows entries from the first
// visible one, a highlight bar following the cursor, and a click selecting
// the highlighted row. It must not outlive its choice.
class ChoiceSelectionWindow : public ModalWindow
{
public:
    ChoiceSelectionWindow(Choice* choice, Style style, std::uint32_t rows);

    // The width grows to the widest entry; the height stays the text's.
    void setSize(float width, float height) override;
    // Leaves the choice and the modality and selects the highlighted row,
    // if shown; fires no "evtclose". Nothing while the list is not open.
    void close() override;
    void build() override;
    void onLeftUp() override;
    void onMouseMove(float x, float y) override;

    void updateEntries();
    // For lists that scroll: one entry further when more follow.
    void scrollDown();
    void layoutHighlight();
    // Scroll events reach lists that scroll; this one does not.
    void verticalScrollingHandler(const ScrollEvent&) {}

    const std::u16string& getShownText() const { return m_shownText; }
    std::uint32_t getHoverRow() const { return m_hoverRow; }
    std::uint32_t getRows() const { return m_rows; }
    std::uint32_t getFirstVisible() const { return m_firstVisible; }
    Choice* getChoice() const { return m_choice; }
    Window* getHighlight() const { return m_highlight.get(); }
    GuiText* getGuiText() const { return m_text.get(); }

protected:
    // Lists that scroll move it and then run updateEntries.
    void setFirstVisible(std::uint32_t first) { m_firstVisible = first; }

private:
    float lineHeight() const;

    Choice* m_choice;
    GuiTextRefPtr m_text;
    WindowRefPtr m_highlight;
    WindowRectangleRefPtr m_highlightRectangle;
    std::u16string m_shownText;
    float m_height = 0.0f;
    std::uint32_t m_hoverRow = 0;
    std::uint32_t m_rows;
    std::uint32_t m_firstVisible = 0;
};

using ChoiceSelectionWindowRefPtr = quarn::core::RefPtr<ChoiceSelectionWindow>;

} // namespace quarn::gui
