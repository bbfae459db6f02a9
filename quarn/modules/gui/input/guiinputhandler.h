#pragma once

#include <cstdint>
#include <set>

#include "quarn/input/inputevent.h"

namespace quarn::gui {

class GuiManager;

// Feeds raw input events to the GUI manager; without a manager it ignores
// everything. A held key's repeats are delivered only when its press was: a
// key held since before the GUI listened (the Esc that opened a menu) does
// nothing there.
class GuiInputHandler : public quarn::input::InputHandler
{
public:
    explicit GuiInputHandler(GuiManager* manager) : m_manager(manager) {}
    void handleInputEvent(const quarn::input::InputEvent& event) override;
    // Keys let go while the handler was not listening never said so.
    void forgetKeys() { m_pressedKeys.clear(); }

private:
    GuiManager* m_manager;
    std::set<std::int32_t> m_pressedKeys;
};

} // namespace quarn::gui
