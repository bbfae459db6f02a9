#pragma once

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/scrollbar.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// Shows a client window larger than itself through a view: a scroll bar
// appears for each direction the client does not fit, scrolling moves the
// client, and the client is clipped to the view. Content goes into the
// client window, whose model size is the content's size.
class ScrolledWindow : public Window
{
public:
    ScrolledWindow();

    void setSize(float width, float height) override;
    // Makes the bars and the client on the first build only.
    void build() override;
    // A disabled scrolled window disables its bars, shown or not.
    void onEnabledChanged() override;

    void verticalScrollingHandler(const ScrollEvent& event);
    void horizontalScrollingHandler(const ScrollEvent& event);

    // The model size minus the shown bars.
    float viewWidth() const;
    float viewHeight() const;
    // Shows the bars the client needs and hides the others.
    void updateScrollBars();
    // The bars, then the client kept inside the view, without events.
    void layout();
    void clipClient();

    ScrollBar* getVerticalScrollBar() const { return m_verticalBar.get(); }
    ScrollBar* getHorizontalScrollBar() const { return m_horizontalBar.get(); }
    Window* getClientWindow() const { return m_client.get(); }
    bool isVerticalScrolling() const { return m_verticalScrolling; }
    // Without scrolling in a direction the client is sized to the view in
    // it; takes effect at the next layout.
    void setVerticalScrolling(bool scrolling) { m_verticalScrolling = scrolling; }
    bool isHorizontalScrolling() const { return m_horizontalScrolling; }
    void setHorizontalScrolling(bool scrolling) { m_horizontalScrolling = scrolling; }

private:
    bool shows(const ScrollBar* bar) const { return bar && bar->getParent() == this; }
    ScrollBar* makeBar(const char* name, bool horizontal, const char* handler);

    ScrollBarRefPtr m_verticalBar;
    ScrollBarRefPtr m_horizontalBar;
    WindowRefPtr m_client;
    bool m_verticalScrolling = true;
    bool m_horizontalScrolling = true;
};

using ScrolledWindowRefPtr = quarn::core::RefPtr<ScrolledWindow>;

} // namespace quarn::gui
