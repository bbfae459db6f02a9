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
    // False when the window's value cannot be read.
    virtual bool transferFromWindow() { return true; }
    // True when the value is acceptable.
    virtual bool validate() { return true; }
    // Writes the value back into the window; answers its validity.
    virtual bool transferToWindow() { return m_valid; }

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
