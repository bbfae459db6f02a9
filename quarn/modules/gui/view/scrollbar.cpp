/*
 * Turns arrow clicks, track presses and thumb drags into one position between 0 and 1. Clicks and
 * presses go through step(), a drag through setThumbPosition(); both remember the former position,
 * move the thumb and then fire, while setPosition() does the same silently. layout() has to run
 * after a change of total, visible size or length, because it computes the overflow that the step
 * sizes divide by. Vertical offsets are negative, as y grows upward from the bar's top.
 */
#include "quarn/modules/gui/view/scrollbar.h"

#include <algorithm>

#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

namespace {

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

} // namespace

ScrollBar::ScrollBar() : Window(WindowRectangle::NORMAL_BORDER)
{
    using namespace scrollevents;
    for (const quarn::core::Identifier& type : {EVT_SCROLL, EVT_LINEUP, EVT_LINEDOWN, EVT_PAGEUP, EVT_PAGEDOWN, EVT_THUMB})
        addEventType(type);
}

float ScrollBar::length() const
{
    const WindowModel* model = getWindowModel();
    if (!model)
        return 0.0f;
    return isHorizontal() ? model->getWidth() : model->getHeight();
}

// The track is the length without the two arrows. A bar 200 long with a thumb of 67.2 leaves 200 -
// 32 - 67.2 = 100.8. Zero means there is no thumb yet.
float ScrollBar::travel() const
{
    const WindowModel* thumb = m_thumb ? m_thumb->getWindowModel() : nullptr;
    if (!thumb)
        return 0.0f;
    const float t = isHorizontal() ? thumb->getWidth() : thumb->getHeight();
    return (length() - 2.0f * BREADTH) - t;
}

// The handler is passed by name, so renaming a handler method means changing the string in build()
// too. The local reference ends at the return, so the child link made by addChild() has to keep
// the button alive until the caller stores it.
Button* ScrollBar::makeArrow(const char* name, const char16_t* label, const char* handler)
{
    ButtonRefPtr button = new Button(WindowRectangle::NORMAL_BORDER);
    button->setWindowModel(WindowModel::create(name, label, BREADTH, BREADTH, 0.0f, 0.0f));
    button->bind(commandevents::EVT_BUTTON, GuiManager::createCallAction(quarn::reflect::Value(this), handler));
    addChild(button.get());
    return button.get();
}

void ScrollBar::build()
{
    WindowModel* model = getWindowModel();
    if (!model)
        return;
    // The cross size is forced to BREADTH ahead of the base build, so that build already runs with
    // the final size.
    if (isHorizontal() && model->getHeight() != BREADTH)
        model->setHeight(BREADTH);
    else if (!isHorizontal() && model->getWidth() != BREADTH)
        model->setWidth(BREADTH);
    Window::build();
    m_rectangle->setFillColor(GuiManager::defaultEditFillColor());
    // The parts of the first build stay; a later one only lays them out.
    if (!m_upButton)
        m_upButton = makeArrow("UpButton", isHorizontal() ? u"<" : u"^", "buttonUpHandler");
    if (!m_downButton)
        m_downButton = makeArrow("DownButton", isHorizontal() ? u">" : u"v", "buttonDownHandler");
    if (!m_thumb) {
        WindowModelRefPtr thumbModel = new WindowModel;
        thumbModel->setName("Thumb");
        m_thumb = new DragableWindow(&DragableWindow::dragScrollBarThumb);
        m_thumb->setWindowModel(thumbModel.get());
        addChild(m_thumb.get());
    }
    layout();
}

void ScrollBar::setSize(float width, float height)
{
    Window::setSize(width, height);
    layout();
}

void ScrollBar::layout()
{
    if (!getWindowModel() || !m_thumb)
        return;
    const float l = length();
    const float z = GuiManager::childZOffset();
    // Content units that lie outside the bar's length; a total of 500 on a bar of 200 gives 300.
    // Arrow and page steps are fractions of this.
    m_overflow = m_total - l;
    m_upButton->setTranslationXYZ(0.0f, 0.0f, z);
    if (isHorizontal())
        m_downButton->setTranslationXYZ(l - BREADTH, 0.0f, z);
    else
        m_downButton->setTranslationXYZ(0.0f, -(l - BREADTH), z);
    // The thumb takes the visible share of the track: 200 of 500 on a track of 168 gives 67.2.
    // Very long content would shrink it to a sliver, so BREADTH is the floor.
    const float thumbLength = std::max(m_visible / m_total * (l - 2.0f * BREADTH), BREADTH);
    const float thumbWidth = isHorizontal() ? thumbLength : BREADTH;
    const float thumbHeight = isHorizontal() ? BREADTH : thumbLength;
    // Resizing rebuilds the thumb's mesh: only on a change.
    const WindowModel* thumb = m_thumb->getWindowModel();
    if (thumb->getWidth() != thumbWidth || thumb->getHeight() != thumbHeight)
        m_thumb->setSize(thumbWidth, thumbHeight);
    layoutThumb();
}

void ScrollBar::layoutThumb()
{
    if (!getWindowModel() || !m_thumb)
        return;
    // Position 0 puts the thumb right after the first arrow. With a travel of 100.8, position 0.5
    // gives 50.4 + 16 = 66.4.
    const float along = travel() * m_position + BREADTH;
    const float z = GuiManager::childZOffset();
    if (isHorizontal())
        m_thumb->setTranslationXYZ(along, 0.0f, z);
    else
        m_thumb->setTranslationXYZ(0.0f, -along, z);
}

void ScrollBar::setPosition(float position)
{
    m_previousPosition = m_position;
    m_position = clampUnit(position);
    layoutThumb();
}

void ScrollBar::fire(const quarn::core::Identifier& type)
{
    ScrollEvent event;
    event.setPosition(m_position);
    event.setDelta(m_position - m_previousPosition);
    dispatchEvent(type, event);
}

void ScrollBar::step(float delta)
{
    // Saved before the move, since fire() derives the delta from it. At either end the clamp makes
    // the delta 0, yet the event is still sent.
    m_previousPosition = m_position;
    m_position = clampUnit(m_position + delta);
    layoutThumb();
    fire(scrollevents::EVT_SCROLL);
}

void ScrollBar::buttonUpHandler(const CommandEvent&)
{
    // One content unit as a fraction of the overflow: with 300 units hidden, a click moves the
    // position by 1/300. The line event follows the scroll event and carries the same position and
    // delta.
    step(-1.0f / m_overflow);
    fire(scrollevents::EVT_LINEUP);
}

void ScrollBar::buttonDownHandler(const CommandEvent&)
{
    step(1.0f / m_overflow);
    fire(scrollevents::EVT_LINEDOWN);
}

// A page is one visible size: 50 visible with an overflow of 200 moves the position by 0.25.
void ScrollBar::pageUp() { step(-m_visible / m_overflow); }

void ScrollBar::pageDown() { step(m_visible / m_overflow); }

void ScrollBar::setThumbPosition(float p)
{
    if (!getWindowModel() || !m_thumb)
        return;
    const float room = travel();
    const quarn::math::Vector& t = m_thumb->getTranslation();
    float position = m_position;
    // Without room to travel the thumb sits at the start and the position
    // stays: there is nothing to divide by.
    if (isHorizontal()) {
        p = room > 0.0f ? std::clamp(p, BREADTH, BREADTH + room) : BREADTH;
        m_thumb->setTranslationXYZ(p, t.y, t.z);
        if (room > 0.0f)
            position = (p - BREADTH) / room;
    } else {
        // The vertical range is mirrored below zero. With a travel of 100.8, p is held between
        // -116.8 and -16, and -66.4 becomes position 0.5.
        p = room > 0.0f ? std::clamp(p, -(BREADTH + room), -BREADTH) : -BREADTH;
        m_thumb->setTranslationXYZ(t.x, p, t.z);
        if (room > 0.0f)
            position = -(p + BREADTH) / room;
    }
    m_previousPosition = m_position;
    m_position = position;
    fire(scrollevents::EVT_SCROLL);
}

void ScrollBar::onLeftDown()
{
    if (!m_thumb)
        return;
    const quarn::math::Vector& cursor = GuiManager::getInstance().getHoverOffset();
    const quarn::math::Vector& thumb = m_thumb->getTranslation();
    if (isHorizontal()) {
        if (cursor.x < thumb.x)
            pageUp();
        else if (cursor.x > thumb.x)
            pageDown();
    } else {
        // A smaller y is further down, so a press below the thumb's origin pages down. The
        // comparison uses the origin alone, not the thumb's length, and a press level with it does
        // nothing.
        if (cursor.y < thumb.y)
            pageDown();
        else if (cursor.y > thumb.y)
            pageUp();
    }
}

} // namespace quarn::gui
