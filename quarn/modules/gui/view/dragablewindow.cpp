/*
 * Turns left-button presses into drag events and hands drag calls to a plain function stored at
 * construction. The static functions are such functions: they find the dragged part's parent by
 * cast, add offset to point to get where the part's origin should go, and pass that on relative to
 * the parent's origin. None of them moves the part itself; for the frame grip, Frame::setSize
 * does.
 */
#include "quarn/modules/gui/view/dragablewindow.h"

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/frame.h"
#include "quarn/modules/gui/view/scrollbar.h"
#include "quarn/modules/gui/view/slider.h"

namespace quarn::gui {

using quarn::math::Vector;

DragableWindow::DragableWindow(DragFunction function) : m_dragFunction(function)
{
    setDragable(true);
    addEventType(commandevents::EVT_STARTDRAG);
    addEventType(commandevents::EVT_STOPDRAG);
}

void DragableWindow::onLeftDown() { dispatchEvent(commandevents::EVT_STARTDRAG, CommandEvent()); }

void DragableWindow::onLeftUp() { dispatchEvent(commandevents::EVT_STOPDRAG, CommandEvent()); }

void DragableWindow::drag(const Vector& point, const Vector& offset)
{
    if (m_dragFunction && isEnabled())
        m_dragFunction(*this, point, offset);
}

void DragableWindow::dragFrameGrip(DragableWindow& grip, const Vector& point, const Vector& offset)
{
    auto* frame = dynamic_cast<Frame*>(grip.getParent());
    if (!frame)
        return;
    const Vector origin = frame->translationAbsolute();
    const float h = frame->getStatusBarHeight();
    // Inverts the grip's placement in Frame: with a status bar 18 high, a grip 182 right of and 80
    // below the frame's origin gives 182 + 18 = 200 by 80 + 18 + 2 = 100.
    frame->setSize(point.x + offset.x + h - origin.x, origin.y - (point.y + offset.y) + h + 2.0f);
}

void DragableWindow::dragScrollBarThumb(DragableWindow& thumb, const Vector& point, const Vector& offset)
{
    auto* bar = dynamic_cast<ScrollBar*>(thumb.getParent());
    if (!bar)
        return;
    const Vector origin = bar->translationAbsolute();
    // y grows upward, so a vertical thumb below the bar's origin passes a negative position.
    bar->setThumbPosition(bar->isHorizontal() ? point.x + offset.x - origin.x : point.y + offset.y - origin.y);
}

void DragableWindow::dragSliderThumb(DragableWindow& thumb, const Vector& point, const Vector& offset)
{
    auto* slider = dynamic_cast<Slider*>(thumb.getParent());
    if (!slider)
        return;
    slider->dragThumb(point.x + offset.x - slider->translationAbsolute().x);
}

} // namespace quarn::gui
