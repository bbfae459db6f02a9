#pragma once

#include <cstdint>

#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/view/dragablewindow.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::gui {

// An integer slider: a thin bar, a thumb dragged along it that snaps to the
// steps of the range, and optional labels for the minimum, the maximum and
// the value. A change of value through the thumb fires "evtslider".
class Slider : public Window
{
public:
    explicit Slider(bool labelsHidden = false);

    void build() override;
    void setSize(float width, float height) override;

    std::int32_t getMinimum() const { return m_minimum; }
    // Stored unchecked; the value is not clamped to the new range.
    void setMinimum(std::int32_t value);
    std::int32_t getMaximum() const { return m_maximum; }
    void setMaximum(std::int32_t value);
    std::int32_t getValue() const { return m_value; }
    // Clamped to the range; does not move the thumb (run layout after).
    void setValue(std::int32_t value, bool silent);
    float getThumbWidth() const { return m_thumbWidth; }
    void setThumbWidth(float width);
    void setThumbTexture(quarn::graphics::Texture* texture);
    void hideBar();
    void hideLabels();
    bool areLabelsHidden() const { return m_labelsHidden; }

    void layout();
    void layoutThumb();
    // The thumb dragged to x, relative to the slider's origin.
    void dragThumb(float x);

    StaticText* getMinimumLabel() const { return m_minimumLabel.get(); }
    StaticText* getMaximumLabel() const { return m_maximumLabel.get(); }
    StaticText* getValueLabel() const { return m_valueLabel.get(); }
    Window* getBar() const { return m_bar.get(); }
    DragableWindow* getThumb() const { return m_thumb.get(); }

private:
    float labelHeight() const;
    void setLabel(StaticText* label, std::int32_t value);

    StaticTextRefPtr m_minimumLabel;
    StaticTextRefPtr m_maximumLabel;
    StaticTextRefPtr m_valueLabel;
    WindowRefPtr m_bar;
    DragableWindowRefPtr m_thumb;
    float m_thumbWidth = 10.0f;
    std::int32_t m_minimum = -250;
    std::int32_t m_maximum = 250;
    std::int32_t m_value = 0;
    bool m_labelsHidden;
};

using SliderRefPtr = quarn::core::RefPtr<Slider>;

} // namespace quarn::gui
