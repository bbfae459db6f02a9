#pragma once

// What a menu stage test leaves in the process-wide GUI manager: switched
// off, no hovered, modal or cursor window, no camera or scene, and the
// actions its last frames queued run.

#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick::test {

inline void resetMenuGui()
{
    quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
    gui.setActive(false);
    if (gui.getLastIntersectedWindow())
        gui.clearLastIntersectedWindow();
    gui.setModalWindow(nullptr);
    gui.setCursor(nullptr);
    gui.setGuiCamera(nullptr);
    gui.setGuiScene(nullptr);
    quarn::logic::ActionQueue::instance().process();
}

} // namespace quarn::pebblewick::test
