#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quarn::posix {

// A small modal window of our own on the X display for a message or a
// question: the title, the text line by line, and one or two buttons. A
// button answers when clicked (pressed and released on it); Return takes
// the first button and Escape or closing the window the last.
class X11MessageBox
{
public:
    enum Buttons
    {
        BUTTONS_OK,
        BUTTONS_OK_CANCEL,
        BUTTONS_YES_NO
    };

    struct Rect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };

    X11MessageBox(std::string title, std::string text, Buttons buttons);

    // Shows the box on the display (null: the one DISPLAY names) and waits:
    // true for the first button, false for the second or a closed window;
    // nothing when no display can be opened.
    std::optional<bool> ask(const char* displayName = nullptr) const;

    std::vector<std::string> buttonLabels() const;
    // Where button `index` lies in a box of this size: the buttons sit side
    // by side, centred at the bottom.
    static Rect buttonRect(int boxWidth, int boxHeight, int buttonCount, int index);

private:
    std::string m_title;
    std::string m_text;
    Buttons m_buttons;
};

} // namespace quarn::posix
