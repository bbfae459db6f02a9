#pragma once

#include <string>

#include "quarn/input/inputbinding.h"

namespace quarn::input {

// Receives typed characters (Latin-1; 8 is backspace).
class TextInputListener
{
public:
    virtual ~TextInputListener() = default;
    // By default: 8 removes the last character, anything else is appended.
    virtual void onCharacter(int ch);
    const std::string& text() const { return m_text; }

protected:
    std::string m_text;
};

// Turns the keys pressed this frame into characters of a German keyboard
// layout, with Shift and right Alt (AltGr).
class TextInputBinding : public InputBinding
{
public:
    void update(double time, double deltaTime) override;
    void setListener(TextInputListener* listener) { m_listener = listener; }

private:
    TextInputListener* m_listener = nullptr;
};

} // namespace quarn::input
