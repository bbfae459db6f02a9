#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::gui {

class Window;

// Places the children of one window; the window's setSizer sets the back
// pointer, and the window's setSize runs the layout.
class Sizer : public quarn::core::RefCounted
{
public:
    virtual void layout() {}

    Window* getWindow() const { return m_window; }
    void setWindow(Window* window) { m_window = window; }

private:
    Window* m_window = nullptr;
};

using SizerRefPtr = quarn::core::RefPtr<Sizer>;

} // namespace quarn::gui
