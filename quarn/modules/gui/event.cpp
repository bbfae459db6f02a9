/*
 * Defines the Event accessors that need Window's full type, merely declared in event.h.
 */
#include "quarn/modules/gui/event.h"

#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

Window* Event::getWindow() const { return m_window.get(); }

void Event::setWindow(Window* window) { m_window = window; }

} // namespace quarn::gui
