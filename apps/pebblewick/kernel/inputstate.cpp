/*
 * Copies recorded input states and turns them into text and back for record files. Each state is
 * owned by its InputState and null when absent, which the text form writes as empty text. The
 * getters and setters of a text must agree on the order of the values, because nothing in the text
 * names them.
 */
#include "apps/pebblewick/kernel/inputstate.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace quarn::pebblewick::kernel {

namespace {

// More than any mouse has buttons or axes.
constexpr std::size_t MAXIMUM_ENTRIES = 32;

template <class Element> std::string listText(const std::vector<Element>& list)
{
    std::ostringstream out;
    // The cast makes a character-sized element print as a number: 1, 0 and -3 give "1 0 -3".
    for (std::size_t i = 0; i < list.size(); ++i)
        out << (i ? " " : "") << static_cast<long>(list[i]);
    return out.str();
}

template <class Element> void readList(const std::string& text, std::vector<Element>& list)
{
    list.clear();
    std::istringstream in(text);
    long value = 0;
    // Stops at the limit or at the first thing that is no number: "1 0 x 4" gives 1 and 0.
    while (list.size() < MAXIMUM_ENTRIES && in >> value)
        list.push_back(static_cast<Element>(static_cast<std::int32_t>(value)));
}

} // namespace

// Starts RefCounted afresh, since the holders of the other object do not hold this one.
InputState::InputState(const InputState& other)
    : quarn::core::RefCounted(), m_event(other.m_event), m_button(other.m_button)
{
    setKeyState(other.m_keyState.get());
    setMouseState(other.m_mouseState.get());
}

InputState& InputState::operator=(const InputState& other)
{
    if (this != &other) {
        m_event = other.m_event;
        m_button = other.m_button;
        setKeyState(other.m_keyState.get());
        setMouseState(other.m_mouseState.get());
    }
    return *this;
}

InputState::~InputState() = default;

void InputState::setKeyState(const quarn::input::KeyState* state)
{
    // The copy is made before reset deletes the old state, so even the object's own state may be
    // passed in.
    m_keyState.reset(state ? new quarn::input::KeyState(*state) : nullptr);
}

void InputState::setMouseState(const quarn::input::MouseState* state)
{
    m_mouseState.reset(state ? new quarn::input::MouseState(*state) : nullptr);
}

std::string InputState::getKeyStateText() const
{
    if (!m_keyState)
        return std::string();
    std::ostringstream out;
    // Seventeen significant digits bring a double back exactly.
    out.precision(17);
    out << m_keyState->keyCode << " " << m_keyState->keyStatus << " " << m_keyState->pressedSince;
    return out.str();
}

void InputState::setKeyStateText(const std::string& text)
{
    m_keyState.reset();
    if (text.empty())
        return;
    auto state = std::make_unique<quarn::input::KeyState>();
    std::istringstream in(text);
    // Numbers missing from the text stay 0: "65" gives code 65, status 0 and time 0.
    long code = 0, status = 0;
    double since = 0.0;
    in >> code >> status >> since;
    state->keyCode = static_cast<std::int32_t>(code);
    state->keyStatus = static_cast<std::int32_t>(status);
    state->pressedSince = since;
    m_keyState = std::move(state);
}

std::string InputState::getMouseStateText() const
{
    if (!m_mouseState)
        return std::string();
    std::ostringstream out;
    out.precision(17);
    // Time 1.5, buttons 1 0, axes 10 20 and no relative axes give "1.5;1 0;10 20;".
    out << m_mouseState->m_pressedSince << ";" << listText(m_mouseState->m_buttonStates) << ";"
        << listText(m_mouseState->m_axisStates) << ";" << listText(m_mouseState->m_relativeAxisStates);
    return out.str();
}

void InputState::setMouseStateText(const std::string& text)
{
    m_mouseState.reset();
    if (text.empty())
        return;
    auto state = std::make_unique<quarn::input::MouseState>();
    std::istringstream in(text);
    std::string part;
    std::getline(in, part, ';');
    // Text without a number gives 0 here, where std::stod would throw.
    state->m_pressedSince = std::strtod(part.c_str(), nullptr);
    std::getline(in, part, ';');
    readList(part, state->m_buttonStates);
    std::getline(in, part, ';');
    readList(part, state->m_axisStates);
    std::getline(in, part, ';');
    readList(part, state->m_relativeAxisStates);
    m_mouseState = std::move(state);
}

} // namespace quarn::pebblewick::kernel
