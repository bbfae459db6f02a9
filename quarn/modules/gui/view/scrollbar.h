#pragma once

#include <cstdint>

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/dragablewindow.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// A vertical or horizontal bar with an arrow button at each end and a thumb
// dragged along the track between them. It keeps a position from 0 (start)
// to 1 (end) over content of size total, of which visible is shown, and
// fires "evtscroll" with every change; the arrows also fire "evtlineup" or
// "evtlinedown" after it.
class ScrollBar : public Window
{
public:
    enum Orientation : std::int32_t { ORIENTATION_VERTICAL = 0, ORIENTATION_HORIZONTAL = 1 };

    // The bar's breadth, the arrow buttons' size and the shortest thumb.
    static constexpr float BREADTH = 16.0f;

    ScrollBar();

    void setSize(float width, float height) override;
    // Makes the arrows and the thumb on the first build only.
    void build() override;
    // A press on the track pages toward the cursor.
    void onLeftDown() override;

    // The arrows' handlers: one unit of content per click.
    void buttonUpHandler(const CommandEvent& event);
    void buttonDownHandler(const CommandEvent& event);
    void pageUp();
    void pageDown();
    // The thumb dragged to p along the bar, in the bar's own coordinates.
    void setThumbPosition(float p);
    void layout();
    void layoutThumb();

    std::int32_t getOrientation() const { return m_orientation; }
    // Takes effect at the next build.
    void setOrientation(std::int32_t orientation) { m_orientation = orientation; }
    bool isHorizontal() const { return m_orientation == ORIENTATION_HORIZONTAL; }
    float getTotal() const { return m_total; }
    void setTotal(float total) { m_total = total; }
    float getVisible() const { return m_visible; }
    void setVisible(float visible) { m_visible = visible; }
    float getPosition() const { return m_position; }
    // Moves the position (clamped to 0..1) and the thumb without an event.
    void setPosition(float position);
    float getPreviousPosition() const { return m_previousPosition; }
    float getOverflow() const { return m_overflow; }

    Button* getUpButton() const { return m_upButton.get(); }
    Button* getDownButton() const { return m_downButton.get(); }
    DragableWindow* getThumb() const { return m_thumb.get(); }

private:
    // The bar's length along its orientation.
    float length() const;
    // How far the thumb can travel: the track minus the thumb.
    float travel() const;
    Button* makeArrow(const char* name, const char16_t* label, const char* handler);
    // Moves by the step, places the thumb and fires "evtscroll".
    void step(float delta);
    // A scroll event with the position and the last change.
    void fire(const quarn::core::Identifier& type);

    std::int32_t m_orientation = ORIENTATION_VERTICAL;
    ButtonRefPtr m_upButton;
    ButtonRefPtr m_downButton;
    DragableWindowRefPtr m_thumb;
    float m_total = 100.0f;
    float m_visible = 25.0f;
    float m_position = 0.0f;
    float m_previousPosition = 0.0f;
    float m_overflow = 0.0f;
};

using ScrollBarRefPtr = quarn::core::RefPtr<ScrollBar>;

} // namespace quarn::gui
