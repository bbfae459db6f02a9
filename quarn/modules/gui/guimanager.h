#pragma once

#include <cstdint>
#include <string>

#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/math/vector.h"

namespace quarn::logic {
class CallAction;
}
namespace quarn::reflect {
class Value;
}

namespace quarn::gui {

class Window;

// The GUI's process-wide state: its defaults (colours, sizes, fonts), which
// window the cursor hovers, which one the left button holds, the focus
// window and the modal window. Input turns into the window calls made here.
class GuiManager
{
public:
    static GuiManager& getInstance();
    // Null until getInstance made it; windows being destroyed ask this.
    static GuiManager* instanceIfExists();

    GuiManager(const GuiManager&) = delete;
    GuiManager& operator=(const GuiManager&) = delete;

    // ---- defaults; a change reaches what is made or recoloured later ----
    static const quarn::graphics::Color& defaultBorderColor() { return s_borderColor; }
    static void setDefaultBorderColor(const quarn::graphics::Color& color) { s_borderColor = color; }
    static const quarn::graphics::Color& defaultFillColor() { return s_fillColor; }
    static void setDefaultFillColor(const quarn::graphics::Color& color) { s_fillColor = color; }
    static const quarn::graphics::Color& defaultEditFillColor() { return s_editFillColor; }
    static void setDefaultEditFillColor(const quarn::graphics::Color& color) { s_editFillColor = color; }
    static const quarn::graphics::Color& defaultHighlightColor() { return s_highlightColor; }
    static void setDefaultHighlightColor(const quarn::graphics::Color& color) { s_highlightColor = color; }
    static const quarn::graphics::Color& defaultInUseColor() { return s_inUseColor; }
    static void setDefaultInUseColor(const quarn::graphics::Color& color) { s_inUseColor = color; }
    static const quarn::graphics::Color& defaultTextColor() { return s_textColor; }
    static void setDefaultTextColor(const quarn::graphics::Color& color) { s_textColor = color; }
    static const quarn::graphics::Color& disabledColor() { return s_disabledColor; }
    static const quarn::graphics::Color& linkColor() { return s_linkColor; }
    static const quarn::graphics::Color& checkColor() { return s_checkColor; }
    static float defaultBorderWidth() { return s_borderWidth; }
    static void setDefaultBorderWidth(float width) { s_borderWidth = width; }
    static float childZOffset() { return s_childZOffset; }
    static void setChildZOffset(float offset) { s_childZOffset = offset; }
    static quarn::graphics::Font* defaultFont();
    static void setDefaultFont(quarn::graphics::Font* font);
    static quarn::graphics::Font* propertyLabelFont();
    static void setPropertyLabelFont(quarn::graphics::Font* font);
    // The default font, else the built-in one.
    static quarn::graphics::Font* textFont();

    // An action calling the object's reflected method of that name with the
    // event as its one argument.
    static quarn::logic::CallAction* createCallAction(const quarn::reflect::Value& object, const std::string& method);

    // ---- the hovered window ----
    Window* getLastIntersectedWindow() const { return m_hovered; }
    // The cursor moved onto the window (null: onto none): the old one is
    // left and the new one entered. While a modal window is set, only it
    // and its descendants can be hovered.
    void setLastIntersectedWindow(Window* window);
    // Forgets the hovered window without telling it.
    void clearLastIntersectedWindow() { m_hovered = nullptr; }
    // Where the pick ray met the hovered window, in that window's space.
    const quarn::math::Vector& getLastIntersectedWindowIntersection() const { return m_intersection; }
    void setLastIntersectedWindowIntersection(const quarn::math::Vector& point) { m_intersection = point; }

    // ---- buttons and keys, as the input arrives ----
    // The hovered window is pressed; a dragable one remembers the offset of
    // its origin from the pick point.
    void leftDown(const quarn::math::Vector& pickPoint);
    void leftUp();
    // The cursor moved to the pick point while the left button is down.
    void dragTo(const quarn::math::Vector& pickPoint);
    void middleDown();
    void middleUp();
    void rightDown();
    void rightUp();
    void keyDown(std::int32_t key);
    Window* getPressedWindow() const { return m_pressed; }

    // ---- focus and modality ----
    Window* getFocusWindow() const { return m_focus; }
    // The old focus window loses and the new one gains the focus, each told
    // only when enabled.
    void setFocusWindow(Window* window);
    Window* getModalWindow() const { return m_modal; }
    void setModalWindow(Window* window) { m_modal = window; }

    // A window going away stops being hovered, pressed, focused or modal.
    void windowDestroyed(Window* window);

private:
    GuiManager() = default;
    ~GuiManager();
    bool reachable(const Window* window) const;

    static quarn::graphics::Color s_borderColor;
    static quarn::graphics::Color s_fillColor;
    static quarn::graphics::Color s_editFillColor;
    static quarn::graphics::Color s_highlightColor;
    static quarn::graphics::Color s_inUseColor;
    static quarn::graphics::Color s_textColor;
    static const quarn::graphics::Color s_disabledColor;
    static const quarn::graphics::Color s_linkColor;
    static const quarn::graphics::Color s_checkColor;
    static float s_borderWidth;
    static float s_childZOffset;

    Window* m_hovered = nullptr;
    Window* m_pressed = nullptr;
    Window* m_focus = nullptr;
    Window* m_modal = nullptr;
    quarn::math::Vector m_intersection;
    quarn::math::Vector m_dragOffset;
};

} // namespace quarn::gui
