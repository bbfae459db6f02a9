/*
 * Moves a client window behind a fixed view and keeps two scroll bars in step with it. Scroll
 * events reach the two handlers, which turn the bar's position into a client offset and clip
 * again. Size changes go through layout(), which first decides on the bars, then pulls the client
 * back into range and writes the positions to the bars silently. The view size depends on which
 * bars are currently attached as children, so updateScrollBars() must run before viewWidth() or
 * viewHeight() is used. Scrolling down gives the client a positive y, scrolling right a negative
 * x.
 */
#include "quarn/modules/gui/view/scrolledwindow.h"

#include <algorithm>

#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

namespace {

// The share of the room the offset takes; no room means the start.
float share(float offset, float room) { return room > 0.0f ? std::clamp(offset / room, 0.0f, 1.0f) : 0.0f; }

} // namespace

ScrolledWindow::ScrolledWindow() : Window(WindowRectangle::NORMAL_BORDER) {}

ScrollBar* ScrolledWindow::makeBar(const char* name, bool horizontal, const char* handler)
{
    ScrollBarRefPtr bar = new ScrollBar;
    // Set ahead of the model, because the bar's build reads the orientation for its breadth and
    // arrow labels and does nothing without a model.
    if (horizontal)
        bar->setOrientation(ScrollBar::ORIENTATION_HORIZONTAL);
    WindowModelRefPtr model = new WindowModel;
    model->setName(name);
    bar->setWindowModel(model.get());
    bar->bind(scrollevents::EVT_SCROLL, GuiManager::createCallAction(quarn::reflect::Value(this), handler));
    // The local reference ends with this function, so the child link has to keep the bar alive
    // until build() stores the returned pointer.
    addChild(bar.get());
    return bar.get();
}

void ScrolledWindow::build()
{
    Window::build();
    if (!getWindowModel())
        return;
    // The parts of the first build stay; a later one only lays them out.
    if (!m_verticalBar)
        m_verticalBar = makeBar("VerticalScrollBar", false, "verticalScrollingHandler");
    if (!m_horizontalBar)
        m_horizontalBar = makeBar("HorizontalScrollBar", true, "horizontalScrollingHandler");
    if (!m_client) {
        m_client = new Window(WindowRectangle::NO_BORDER);
        WindowModelRefPtr model = new WindowModel;
        model->setName("ScrolledClientWindow");
        model->setLabel(u"");
        m_client->setWindowModel(model.get());
        m_client->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
        addChild(m_client.get());
    }
    layout();
}

void ScrolledWindow::setSize(float width, float height)
{
    Window::setSize(width, height);
    layout();
}

// Subtracts the vertical bar just while it is attached; without a model the width is 0.
float ScrolledWindow::viewWidth() const
{
    const float w = getWindowModel() ? getWindowModel()->getWidth() : 0.0f;
    return shows(m_verticalBar.get()) ? w - m_verticalBar->getWindowModel()->getWidth() : w;
}

float ScrolledWindow::viewHeight() const
{
    const float h = getWindowModel() ? getWindowModel()->getHeight() : 0.0f;
    return shows(m_horizontalBar.get()) ? h - m_horizontalBar->getWindowModel()->getHeight() : h;
}

void ScrolledWindow::updateScrollBars()
{
    if (!getWindowModel() || !m_client)
        return;
    const float w = getWindowModel()->getWidth();
    const float h = getWindowModel()->getHeight();
    const float cw = m_client->getWindowModel()->getWidth();
    const float ch = m_client->getWindowModel()->getHeight();
    const float vw = m_verticalBar->getWindowModel()->getWidth();
    const float hh = m_horizontalBar->getWindowModel()->getHeight();
    float viewW = w;
    float viewH = h;
    bool needV = false;
    bool needH = false;
    // A bar narrows the view the other way, which may then need its bar.
    if (ch > h && m_verticalScrolling) {
        // In a 200 by 100 window with bars of 16, a client of 190 by 300 needs the vertical bar.
        // That leaves a width of 184, less than 190, so the horizontal bar appears too and the
        // view height drops to 84.
        needV = true;
        viewW = w - vw;
        if (cw > viewW && m_horizontalScrolling) {
            needH = true;
            viewH = h - hh;
        }
    }
    if (cw > w && m_horizontalScrolling) {
        needH = true;
        viewH = h - hh;
        // The same dependency from the other side: a client of 300 by 90 fits the height of 100,
        // but not the 84 left above the horizontal bar.
        if (ch > viewH && m_verticalScrolling) {
            needV = true;
            viewW = w - vw;
        }
    }
    const float z = GuiManager::childZOffset();
    if (needV) {
        addChild(m_verticalBar.get());
        m_verticalBar->setTranslationXYZ(w - vw, 0.0f, z);
        // Shortened when both bars show, so they do not overlap in the corner. The bar is then as
        // long as the view is high, which makes its overflow the client's hidden height and an
        // arrow click a move of one unit.
        m_verticalBar->setSize(ScrollBar::BREADTH, needH ? h - hh : h);
        m_verticalBar->setTotal(ch);
        m_verticalBar->layout();
        m_verticalBar->setVisible(viewH);
        // setVisible() only stores the number; the thumb gets its new length here.
        m_verticalBar->layout();
    } else {
        // Detaching is what hides the bar. The member reference keeps it, with its bound handler,
        // for the next time it is needed.
        removeChild(m_verticalBar.get());
    }
    if (needH) {
        addChild(m_horizontalBar.get());
        m_horizontalBar->setTranslationXYZ(0.0f, -(h - hh), z);
        m_horizontalBar->setSize(needV ? w - vw : w, ScrollBar::BREADTH);
        m_horizontalBar->setTotal(cw);
        m_horizontalBar->layout();
        m_horizontalBar->setVisible(viewW);
        m_horizontalBar->layout();
    } else {
        removeChild(m_horizontalBar.get());
    }
}

void ScrolledWindow::layout()
{
    if (!getWindowModel() || !m_client)
        return;
    updateScrollBars();
    const float z = GuiManager::childZOffset();
    const float cw = m_client->getWindowModel()->getWidth();
    const float ch = m_client->getWindowModel()->getHeight();
    // Scrolled past the end after the client shrank or the view grew: back
    // to the end, without events.
    float cy = m_client->getTranslation().y;
    // With a view of 100 and a client of 300 the furthest offset is 200, so 250 is pulled back to
    // 200. A client smaller than the view goes to 0.
    if (viewHeight() + cy > ch) {
        cy = std::max(0.0f, ch - viewHeight());
        m_client->setTranslationXYZ(m_client->getTranslation().x, cy, z);
    }
    m_verticalBar->setPosition(share(cy, ch - viewHeight()));
    // The sign is flipped so that the horizontal offset counts up from 0 like the vertical one; it
    // is flipped back when written to the client.
    float s = -m_client->getTranslation().x;
    if (viewWidth() + s > cw) {
        s = std::max(0.0f, cw - viewWidth());
        m_client->setTranslationXYZ(-s, m_client->getTranslation().y, z);
    }
    m_horizontalBar->setPosition(share(s, cw - viewWidth()));
    if (!m_verticalScrolling)
        m_client->setSize(cw, viewHeight());
    // The height is read from the model again, because the resize just above may have changed it
    // and ch would bring the old one back.
    if (!m_horizontalScrolling)
        m_client->setSize(viewWidth(), m_client->getWindowModel()->getHeight());
    clipClient();
}

// Limits the client to the view, whose right and bottom edges stop one unit short of the window or
// of a shown bar. A width of 200 with the vertical bar of 16 gives 183. It has to run after each
// move or resize of the client.
void ScrolledWindow::clipClient()
{
    if (!getWindowModel() || !m_client)
        return;
    const float right = getWindowModel()->getWidth() - 1.0f -
        (shows(m_verticalBar.get()) ? m_verticalBar->getWindowModel()->getWidth() : 0.0f);
    const float bottom = getWindowModel()->getHeight() - 1.0f -
        (shows(m_horizontalBar.get()) ? m_horizontalBar->getWindowModel()->getHeight() : 0.0f);
    m_client->clip({0.0f, 0.0f, right, bottom});
}

void ScrolledWindow::verticalScrollingHandler(const ScrollEvent& event)
{
    if (!m_client)
        return;
    const float ch = m_client->getWindowModel()->getHeight();
    // Position 1 shows the client's end: with a height of 300 and a view of 100, y runs from 0 to
    // 200, and position 0.5 gives 100.
    m_client->setTranslationXYZ(m_client->getTranslation().x, (ch - viewHeight()) * event.getPosition(),
                                GuiManager::childZOffset());
    clipClient();
}

void ScrolledWindow::horizontalScrollingHandler(const ScrollEvent& event)
{
    if (!m_client)
        return;
    const float cw = m_client->getWindowModel()->getWidth();
    m_client->setTranslationXYZ(-(cw - viewWidth()) * event.getPosition(), m_client->getTranslation().y,
                                GuiManager::childZOffset());
    clipClient();
}

void ScrolledWindow::onEnabledChanged()
{
    for (ScrollBar* bar : {m_verticalBar.get(), m_horizontalBar.get()}) {
        if (!bar)
            continue;
        const std::uint32_t flags = bar->getDisabledFlags();
        // Only the bar's own disabled bit follows this window; its other flags stay as they are.
        // Before the first build there are no bars, and the loop skips them.
        bar->setDisabledFlags(isEnabled() ? flags & ~DISABLED_SELF : flags | DISABLED_SELF);
        bar->updateEnabledState();
    }
}

} // namespace quarn::gui
