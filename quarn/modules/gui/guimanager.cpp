#include "quarn/modules/gui/guimanager.h"

#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/view/dragablewindow.h"

namespace quarn::gui {

using quarn::graphics::Color;
using quarn::graphics::Font;

namespace {

// Base colours scaled by a factor; alpha stays 1. Several exceed 1 and are
// handed to the material states as they are.
constexpr Color scaled(float r, float g, float b, float factor) { return Color(r * factor, g * factor, b * factor, 1.0f); }

GuiManager* s_instance = nullptr;

quarn::graphics::FontRefPtr& defaultFontSlot()
{
    static quarn::graphics::FontRefPtr font;
    return font;
}

quarn::graphics::FontRefPtr& propertyLabelFontSlot()
{
    static quarn::graphics::FontRefPtr font;
    return font;
}

} // namespace

Color GuiManager::s_borderColor{0.0f, 0.0f, 0.0f, 1.0f};
Color GuiManager::s_fillColor = scaled(1.0f, 0.96f, 0.92f, 4.5f);
Color GuiManager::s_editFillColor = scaled(1.0f, 1.0f, 1.0f, 5.0f);
Color GuiManager::s_highlightColor = scaled(1.0f, 0.96f, 0.92f, 5.0f);
Color GuiManager::s_inUseColor = scaled(1.0f, 0.96f, 0.92f, 4.0f);
Color GuiManager::s_textColor{0.0f, 0.0f, 0.0f, 1.0f};
const Color GuiManager::s_disabledColor = scaled(0.5f, 0.5f, 0.5f, 5.0f);
const Color GuiManager::s_linkColor = scaled(0.0f, 0.0f, 1.0f, 5.0f);
const Color GuiManager::s_checkColor{0.0f, 0.0f, 0.0f, 1.0f};
float GuiManager::s_borderWidth = 1.0f;
float GuiManager::s_childZOffset = 1.0f;

GuiManager& GuiManager::getInstance()
{
    static GuiManager manager;
    s_instance = &manager;
    return manager;
}

// Windows outliving the manager at exit no longer report to it.
GuiManager::~GuiManager() { s_instance = nullptr; }

GuiManager* GuiManager::instanceIfExists() { return s_instance; }

Font* GuiManager::defaultFont() { return defaultFontSlot().get(); }
void GuiManager::setDefaultFont(Font* font) { defaultFontSlot() = font; }
Font* GuiManager::propertyLabelFont() { return propertyLabelFontSlot().get(); }
void GuiManager::setPropertyLabelFont(Font* font) { propertyLabelFontSlot() = font; }

Font* GuiManager::textFont()
{
    Font* font = defaultFont();
    return font ? font : Font::courierFont();
}

quarn::logic::CallAction* GuiManager::createCallAction(const quarn::reflect::Value& object, const std::string& method)
{
    auto* action = new quarn::logic::CallAction;
    action->setInstance(object);
    action->setMethodName(method);
    return action;
}

bool GuiManager::reachable(const Window* window) const
{
    return !m_modal || !window || window == m_modal || window->isDescendantOf(m_modal);
}

void GuiManager::setLastIntersectedWindow(Window* window)
{
    if (!reachable(window))
        window = nullptr;
    if (window == m_hovered)
        return;
    Window* old = m_hovered;
    m_hovered = window;
    if (old)
        old->fireLeaveWindow();
    if (window)
        window->fireEnterWindow();
}

void GuiManager::leftDown(const quarn::math::Vector& pickPoint)
{
    Window* window = m_hovered;
    if (!window)
        return;
    if (window->isEnabled())
        window->onLeftDown();
    m_pressed = window;
    if (window->isDragable()) {
        const quarn::math::Vector origin = window->translationAbsolute();
        m_dragOffset = quarn::math::Vector(origin.x - pickPoint.x, origin.y - pickPoint.y, origin.z - pickPoint.z);
    }
}

void GuiManager::leftUp()
{
    Window* pressed = m_pressed;
    m_pressed = nullptr;
    if (pressed && pressed != m_hovered) {
        if (pressed->isEnabled())
            pressed->onLeftUp();
        pressed->fireLeaveWindow();
    }
    if (m_hovered && m_hovered->isEnabled())
        m_hovered->onLeftUp();
}

void GuiManager::dragTo(const quarn::math::Vector& pickPoint)
{
    if (auto* dragable = dynamic_cast<DragableWindow*>(m_pressed))
        dragable->drag(pickPoint, m_dragOffset);
}

void GuiManager::middleDown()
{
    if (m_hovered)
        m_hovered->fireMiddleDown();
}

void GuiManager::middleUp()
{
    if (m_hovered)
        m_hovered->fireMiddleUp();
}

void GuiManager::rightDown()
{
    if (m_hovered)
        m_hovered->fireRightDown();
}

void GuiManager::rightUp()
{
    if (m_hovered)
        m_hovered->fireRightUp();
}

void GuiManager::keyDown(std::int32_t key)
{
    if (m_focus)
        m_focus->fireKey(key);
}

void GuiManager::setFocusWindow(Window* window)
{
    Window* old = m_focus;
    if (old && old->isEnabled())
        old->onFocus(false);
    m_focus = window;
    if (window && window->isEnabled())
        window->onFocus(true);
}

void GuiManager::windowDestroyed(Window* window)
{
    for (Window** slot : {&m_hovered, &m_pressed, &m_focus, &m_modal})
        if (*slot == window)
            *slot = nullptr;
}

} // namespace quarn::gui
