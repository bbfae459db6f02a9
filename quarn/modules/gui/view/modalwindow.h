#pragma once

#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// A window that takes the cursor and the focus while shown and closes on
// Esc, handing the focus back to its parent window.
class ModalWindow : public Window
{
public:
    static constexpr std::int32_t KEY_ESCAPE = 27;

    using Window::Window;

    void show() override;
    void close() override;
    bool onKey(std::int32_t key) override;
};

} // namespace quarn::gui
