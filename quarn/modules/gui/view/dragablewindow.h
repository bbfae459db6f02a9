#pragma once

#include "quarn/math/vector.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// A window the left button drags; what dragging does is the function given
// at construction. The GUI manager calls drag with the pick point and the
// offset of the window's origin from the point where it was grabbed.
class DragableWindow : public Window
{
public:
    using DragFunction = void (*)(DragableWindow& window, const quarn::math::Vector& point,
                                  const quarn::math::Vector& offset);

    explicit DragableWindow(DragFunction function = nullptr);

    void onLeftDown() override;
    void onLeftUp() override;
    // Nothing without a function or while disabled.
    virtual void drag(const quarn::math::Vector& point, const quarn::math::Vector& offset);

    // The toolkit's drag functions; a parent of another kind makes them do
    // nothing.
    static void dragFrameGrip(DragableWindow& grip, const quarn::math::Vector& point, const quarn::math::Vector& offset);
    static void dragScrollBarThumb(DragableWindow& thumb, const quarn::math::Vector& point,
                                   const quarn::math::Vector& offset);
    static void dragSliderThumb(DragableWindow& thumb, const quarn::math::Vector& point,
                                const quarn::math::Vector& offset);

private:
    DragFunction m_dragFunction;
};

using DragableWindowRefPtr = quarn::core::RefPtr<DragableWindow>;

} // namespace quarn::gui
