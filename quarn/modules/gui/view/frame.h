#pragma once

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/dragablewindow.h"

namespace quarn::gui {

// A movable, resizable panel: title bar (the frame's own rectangle), close
// box, client window, status bar and resize grip. Dragging the title bar
// moves it; the close box greys the client area out and back.
class Frame : public DragableWindow
{
public:
    Frame() = default;

    void setSize(float width, float height) override;
    // Makes the parts on the first build only.
    void build() override;
    void drag(const quarn::math::Vector& point, const quarn::math::Vector& offset) override;

    // Toggles the client window's own disabled flag.
    void closeButtonHandler(const CommandEvent& event);

    Window* getClientWindow() const { return m_clientWindow.get(); }
    Button* getCloseBox() const { return m_closeBox.get(); }
    Window* getStatusBar() const { return m_statusBar.get(); }
    DragableWindow* getResizeGrip() const { return m_resizeGrip.get(); }
    quarn::objects::Node* getTitle() const { return m_title.get(); }
    float getTitleBarHeight() const { return m_titleBarHeight; }
    float getStatusBarHeight() const { return m_statusBarHeight; }

private:
    void buildTitleBar();
    static Window* addPart(Window* parent, Window* part, const char* name, float width, float height);

    quarn::objects::NodeRefPtr m_title;
    ButtonRefPtr m_closeBox;
    WindowRefPtr m_clientWindow;
    WindowRefPtr m_statusBar;
    DragableWindowRefPtr m_resizeGrip;
    float m_titleBarHeight = 22.0f;
    float m_statusBarHeight = 18.0f;
};

using FrameRefPtr = quarn::core::RefPtr<Frame>;

} // namespace quarn::gui
