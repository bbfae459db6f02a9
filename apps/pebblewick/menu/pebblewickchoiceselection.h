#pragma once

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/choiceselectionwindow.h"

namespace quarn::pebblewick {

// The game's drop-down list of a choice: six entries at a time over a
// striped background with a separator line and a marker under the hovered
// entry, and, for a choice with more entries than that, a scroll-up and a
// scroll-down button. Opening, hovering, picking and closing are the base
// list's. The choice's entries must be complete before it is made: the
// buttons are made or left out by the entry count at that moment.
class PebblewickChoiceSelection : public quarn::gui::ChoiceSelectionWindow
{
public:
    static constexpr std::uint32_t VISIBLE_ENTRIES = 6;

    // A missing picture throws from the texture loader.
    explicit PebblewickChoiceSelection(quarn::gui::Choice* choice);
    ~PebblewickChoiceSelection() override;

    // One entry back toward the first; nothing at the first.
    void scrollUp(const quarn::gui::CommandEvent& event);
    // One entry on while entries remain below the visible ones.
    void scrollDown(const quarn::gui::CommandEvent& event);

    // Empty for a choice of at most six entries.
    quarn::gui::Button* getScrollUpButton() const { return m_scrollUpButton.get(); }
    quarn::gui::Button* getScrollDownButton() const { return m_scrollDownButton.get(); }

private:
    void decorate();
    quarn::gui::ButtonRefPtr makeScrollButton(float y, const char* method, const char* mouseOverPicture,
                                              const char* picture);

    quarn::gui::ButtonRefPtr m_scrollUpButton;
    quarn::gui::ButtonRefPtr m_scrollDownButton;
};

using PebblewickChoiceSelectionRefPtr = quarn::core::RefPtr<PebblewickChoiceSelection>;

} // namespace quarn::pebblewick
