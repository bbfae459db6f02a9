#pragma once

#include <cstdint>
#include <string>

#include "quarn/core/identifier.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/weakptr.h"

namespace quarn::gui {

class Window;

// What a window reports to the handler bound to an event type. Handlers get
// their own copy; the firing window is held weakly, so that an event kept as
// a bound action's argument never keeps its window alive.
class Event : public quarn::core::RefCounted
{
public:
    Event() = default;
    Event(const Event& other) = default;
    Event& operator=(const Event& other) = default;

    const std::string& getWidgetPath() const { return m_widgetPath; }
    void setWidgetPath(const std::string& path) { m_widgetPath = path; }
    const quarn::core::Identifier& getEventType() const { return m_eventType; }
    void setEventType(const quarn::core::Identifier& type) { m_eventType = type; }
    Window* getWindow() const;
    void setWindow(Window* window);

private:
    std::string m_widgetPath;
    quarn::core::Identifier m_eventType{"evtunknown"};
    quarn::core::WeakPtr<Window> m_window;
};

// The payload of buttons, check boxes, sliders, choices and texts.
class CommandEvent : public Event
{
public:
    CommandEvent() = default;
    explicit CommandEvent(std::int32_t integer) : m_integer(integer) {}
    CommandEvent(const std::u16string& text, std::int32_t integer) : m_string(text), m_integer(integer) {}

    const std::u16string& getString() const { return m_string; }
    void setString(const std::u16string& text) { m_string = text; }
    std::int32_t getInteger() const { return m_integer; }
    void setInteger(std::int32_t value) { m_integer = value; }

private:
    std::u16string m_string;
    std::int32_t m_integer = 0;
};

class MouseEvent : public Event
{
public:
    float getX() const { return m_x; }
    void setX(float x) { m_x = x; }
    float getY() const { return m_y; }
    void setY(float y) { m_y = y; }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
};

class CloseEvent : public Event
{
};

// What a scroll bar reports: its new position (0 to 1) and how far it moved.
class ScrollEvent : public Event
{
public:
    float getPosition() const { return m_position; }
    void setPosition(float position) { m_position = position; }
    float getDelta() const { return m_delta; }
    void setDelta(float delta) { m_delta = delta; }

private:
    float m_position = 0.0f;
    float m_delta = 0.0f;
};

} // namespace quarn::gui
