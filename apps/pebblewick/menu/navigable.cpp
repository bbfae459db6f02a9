#include "apps/pebblewick/menu/navigable.h"

#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

Navigable::~Navigable() = default;

quarn::gui::Window* Navigable::getCurrentElement() const
{
    if (m_current < 0 || std::size_t(m_current) >= m_elements.size())
        return nullptr;
    return m_elements[std::size_t(m_current)];
}

void Navigable::stepFocus(int) { focusCurrent(); }

void Navigable::pointerPosition(const quarn::gui::Window&, int& x, int& y) { x = y = 0; }

void Navigable::focusCurrent() {}

} // namespace quarn::pebblewick
