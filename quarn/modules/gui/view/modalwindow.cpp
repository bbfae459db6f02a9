/*
 * Registers a window with the GUI manager as modal and focused while it is shown, and undoes both
 * on close.
 */
#include "quarn/modules/gui/view/modalwindow.h"

#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

void ModalWindow::show()
{
    GuiManager& manager = GuiManager::getInstance();
    // The window under the cursor gets its leave event now, before the modal window takes over,
    // and is then forgotten.
    if (Window* hovered = manager.getLastIntersectedWindow()) {
        hovered->fireLeaveWindow();
        manager.clearLastIntersectedWindow();
    }
    Window::show();
    manager.setModalWindow(this);
    manager.setFocusWindow(this);
}

void ModalWindow::close()
{
    Window::close();
    GuiManager& manager = GuiManager::getInstance();
    manager.setModalWindow(nullptr);
    manager.setFocusWindow(parentWindow());
}

bool ModalWindow::onKey(std::int32_t key)
{
    if (key != KEY_ESCAPE)
        return false;
    close();
    return true;
}

} // namespace quarn::gui
