#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::gui {

class Window;

// Checks what a window holds: read it from the window, judge it, write the
// normalised value back. The base accepts everything.
class Validator : public quarn::core::RefCounted
{
public:
    Validator() = default;
    // The window is not owned: it is normally the field the validator is attached to.
    explicit Validator(Window* window) : m_window(window) {}

    // False when the window's value cannot be read.
    virtual bool readFromWindow() { return true; }
    // True when the value is acceptable.
    virtual bool validate() { return true; }
    // Writes the value back into the window; answers its validity.
    virtual bool writeToWindow() { return m_valid; }

    Window* getWindow() const { return m_window; }
    void setWindow(Window* window) { m_window = window; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

private:
    Window* m_window = nullptr;
    bool m_valid = true;
};

using ValidatorRefPtr = quarn::core::RefPtr<Validator>;

} // namespace quarn::gui
