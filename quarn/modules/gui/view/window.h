#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/texture.h"
#include "quarn/logic/action.h"
#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/sizer.h"
#include "quarn/modules/gui/validator.h"
#include "quarn/modules/gui/view/cliprectangle.h"
#include "quarn/modules/gui/view/windowrectangle.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/value.h"

namespace quarn::gui {

class Button;

// The base of every widget: a scene node in the GUI scene with a model (its
// data), a rectangle (its look), an optional sizer for its children, and
// handlers per supported event type. Firing an event never runs code: the
// bound action gets a copy of the event and is scheduled on the action
// queue. Coordinates are pixels, y negative downward from the top-left
// corner, children lifted toward the viewer.
class Window : public quarn::objects::Node
{
public:
    using Style = WindowRectangle::Style;
    using EventTypeList = std::vector<quarn::core::Identifier>;
    using HandlerMap = std::map<quarn::core::Identifier, quarn::logic::ActionRefPtr>;

    // Bit 0: disabled by its own flag; bit 1: an ancestor window is disabled.
    static constexpr std::uint32_t DISABLED_SELF = 1;
    static constexpr std::uint32_t DISABLED_BY_PARENT = 2;

    explicit Window(Style style = WindowRectangle::NORMAL_BORDER);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    // ---- virtual operations, in slot order ----
    virtual void setColor(const quarn::graphics::Color& color);
    virtual void setSize(float width, float height);
    virtual void updateLabel() {}
    virtual void show();
    virtual void close();
    // The rectangle arrives in the parent's coordinates.
    virtual void clip(ClipRectangle rectangle);
    virtual void unclip();
    virtual void build();
    virtual void onMouseEnter() {}
    virtual void onMouseLeave() {}
    virtual void onLeftDown() {}
    virtual void onLeftUp() {}
    virtual void onMiddleDown() {}
    virtual void onMiddleUp() {}
    virtual void onRightDown() {}
    virtual void onRightUp() {}
    // The cursor relative to the window's origin, y negative inside.
    virtual void onMouseMove(float, float) {}
    // True when the key was consumed.
    virtual bool onKey(std::int32_t) { return false; }
    virtual void onFocus(bool) {}
    // The old focus window (when enabled) loses and the new one (when
    // enabled) gains the focus; the same window loses and regains it.
    static void setFocusWindow(Window* window);
    static Window* focusWindow();
    virtual void onEnabledChanged() {}

    // ---- model, rectangle, sizer ----
    WindowModel* getWindowModel() const { return m_windowModel.get(); }
    // Names the node after the model and builds; null fails an assertion.
    void setWindowModel(WindowModel* windowModel);
    WindowRectangle* getRectangle() const { return m_rectangle.get(); }
    Sizer* getSizer() const { return m_sizer.get(); }
    void setSizer(Sizer* sizer);
    Style getStyle() const { return m_style; }
    void setStyle(Style style) { m_style = style; }
    bool isDragable() const { return m_dragable; }
    bool isPickable() const { return m_pickable; }
    void setPickable(bool pickable) { m_pickable = pickable; }
    const ClipRectangle& getClipRectangle() const { return m_clipRectangle; }
    quarn::graphics::Texture* getTexture() const;
    void setTexture(quarn::graphics::Texture* texture);
    // Only text edits use one.
    Validator* getValidator() const { return m_validator.get(); }
    // The validator learns which window it checks.
    void setValidator(Validator* validator)
    {
        m_validator = validator;
        if (validator)
            validator->setWindow(this);
    }

    // ---- enabled state ----
    bool isEnabled() const { return m_disabledFlags == 0; }
    void setEnabled(bool enabled);
    std::uint32_t getDisabledFlags() const { return m_disabledFlags; }
    // Widgets that change the flags themselves run updateEnabledState after.
    void setDisabledFlags(std::uint32_t flags) { m_disabledFlags = flags; }
    // Recolours the outline, passes the state down to the child windows
    // (bit 1) and tells onEnabledChanged.
    void updateEnabledState();

    // ---- events ----
    const EventTypeList& getSupportedEventTypes() const { return m_eventTypes; }
    // Throws for a type the window does not support.
    void bind(const quarn::core::Identifier& eventType, quarn::logic::Action* handler);
    void unbind(const quarn::core::Identifier& eventType);
    quarn::logic::Action* handlerFor(const quarn::core::Identifier& eventType) const;
    // "/" and the name of every window from the outermost one down.
    std::string getWidgetPath() const;
    void fireEnterWindow();
    void fireLeaveWindow();
    void fireMiddleDown();
    void fireMiddleUp();
    void fireRightDown();
    void fireRightUp();
    void fireKey(std::int32_t key);
    bool isDescendantOf(const Window* ancestor) const;

    // ---- clipping ----
    // Shown and clipped while a corner lies inside the parent's border,
    // hidden otherwise.
    void clipToParent();
    void clipChildren();

    // A text node under the parent, in the font or the GUI's default.
    static quarn::objects::Node* createTextNode(quarn::objects::Node* parent, const std::u16string& text,
                                                quarn::graphics::Font* font);
    // The label is widened character by character; no reference is held on
    // the result.
    static Window* createWindow(const std::string& name, const std::string& label, float width, float height,
                                float x, float y);
    static Window* createWindowWidthStyle(Style style, const std::string& name, const std::string& label,
                                          float width, float height);
    static Button* createButton(const std::string& name, const std::string& label, float width, float height,
                                float x, float y);
    static Button* createButtonWidthStyle(Style style, const std::string& name, const std::string& label,
                                          float width, float height);

protected:
    void addEventType(const quarn::core::Identifier& eventType) { m_eventTypes.push_back(eventType); }
    void setDragable(bool dragable) { m_dragable = dragable; }
    // Hands a copy of the event to the handler bound to the type and
    // schedules the handler; without one nothing happens.
    template <class E> void dispatchEvent(const quarn::core::Identifier& eventType, E event);
    // The same with the widget path already known.
    template <class E>
    void dispatchEvent(const quarn::core::Identifier& eventType, E event, const std::string& widgetPath);
    // The parent node when it is a window.
    Window* parentWindow() const;
    // Applies the model's size to the rectangle and rebuilds it when dirty.
    void sizeRectangle();

    quarn::core::RefPtr<WindowRectangle> m_rectangle;

private:
    // Enter or leave from this window up to the first disabled one; answers
    // this window's widget path, so that each level extends its parent's.
    std::string climbHover(bool enter);

    WindowModelRefPtr m_windowModel;
    SizerRefPtr m_sizer;
    bool m_dragable = false;
    EventTypeList m_eventTypes;
    ValidatorRefPtr m_validator;
    Style m_style;
    std::uint32_t m_disabledFlags = 0;
    bool m_pickable = true;
    HandlerMap m_handlers;
    ClipRectangle m_clipRectangle;
};

using WindowRefPtr = quarn::core::RefPtr<Window>;

// Widgets fire their payload through this.
template <class E> void Window::dispatchEvent(const quarn::core::Identifier& eventType, E event)
{
    if (handlerFor(eventType))
        dispatchEvent(eventType, std::move(event), getWidgetPath());
}

template <class E>
void Window::dispatchEvent(const quarn::core::Identifier& eventType, E event, const std::string& widgetPath)
{
    quarn::logic::Action* handler = handlerFor(eventType);
    if (!handler)
        return;
    if (auto* call = dynamic_cast<quarn::logic::CallAction*>(handler)) {
        event.setWidgetPath(widgetPath);
        event.setWindow(this);
        call->clearArguments();
        call->addArgument(quarn::reflect::Value(event));
    }
    handler->execute();
}

// Widens a narrow text character by character.
std::u16string widenLabel(const std::string& text);

} // namespace quarn::gui
