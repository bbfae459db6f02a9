#pragma once

#include "quarn/input/inputevent.h"

namespace quarn::gui {

class GuiManager;

// Feeds raw input events to the GUI manager; without a manager it ignores
// everything.
class GuiInputHandler : public quarn::input::InputHandler
{
public:
    explicit GuiInputHandler(GuiManager* manager) : m_manager(manager) {}
    void handleInputEvent(const quarn::input::InputEvent& event) override;

private:
    GuiManager* m_manager;
};

} // namespace quarn::gui
