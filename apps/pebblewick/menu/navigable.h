#pragma once

#include <utility>
#include <vector>

namespace quarn::gui {
class Window;
}

namespace quarn::pebblewick {

// An ordered list of focusable windows and the index of the focused one.
// Focus is never drawn: showing it moves the real mouse pointer onto the
// element and tells the input manager and the GUI that the mouse moved
// there, so the element shows its mouse-over look and a keyboard or pad
// activation is an ordinary left click at the pointer.
class Navigable
{
public:
    enum Direction { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

    Navigable() = default;
    Navigable(const Navigable&) = delete;
    Navigable& operator=(const Navigable&) = delete;
    // Frees the list only: the windows belong to their owners.
    virtual ~Navigable();

    // Moves the focus; each owner has its own rule.
    virtual void navigate(int direction) = 0;

    // Puts the pointer on the current element; nothing when the index lies
    // past the list (an empty list included).
    void focusCurrent();

    // The common rule: down and right step on, up and left back, wrapping at
    // both ends; any other direction keeps the index. Then focusCurrent.
    void stepFocus(int direction);

    // Where focusCurrent puts the pointer for the window, in client pixels:
    // two thirds across its width, halfway down its height.
    static void pointerPosition(const quarn::gui::Window& window, int& x, int& y);
    // GUI units to window pixels, for a menu the GUI camera shows scaled.
    static void toScreen(int& x, int& y);

    const std::vector<quarn::gui::Window*>& getElements() const { return m_elements; }
    void setElements(std::vector<quarn::gui::Window*> elements) { m_elements = std::move(elements); }
    void addElement(quarn::gui::Window* window) { m_elements.push_back(window); }
    void clearElements() { m_elements.clear(); }
    int getCurrent() const { return m_current; }
    void setCurrent(int current) { m_current = current; }
    // The current element, or null when the index lies outside the list.
    quarn::gui::Window* getCurrentElement() const;

protected:
    std::vector<quarn::gui::Window*> m_elements;
    int m_current = 0;
};

} // namespace quarn::pebblewick
