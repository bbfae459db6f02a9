/*
 * Maps an integer range onto the travel of a thumb, in both directions. layoutThumb() goes from
 * the value to a thumb position, dragThumb() from a cursor position to a snapped thumb and then to
 * setValue(), which clamps, updates the label and fires the event. setValue() leaves the thumb
 * alone, since a drag has already placed it; other callers need a layout afterwards. The parts are
 * made by build(), and the setters for range and value also work before it, as the later layout
 * reads the fields.
 */
#include "quarn/modules/gui/view/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "quarn/graphics/texturestate.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

namespace {

std::u16string number(std::int32_t value) { return widenLabel(std::to_string(value)); }

// Snaps a thumb position to the nearest step at or below half a step above.
float snap(float x, float step) { return std::trunc((x - 2.0f + 0.5f * step) / step) * step; }

} // namespace

Slider::Slider(bool labelsHidden) : Window(WindowRectangle::NO_BORDER), m_labelsHidden(labelsHidden)
{
    addEventType(commandevents::EVT_SLIDER);
}

// The height reserved at the bottom for the labels. It is 0 when they are hidden or not built, or
// when the text has no font, and the bar and thumb then use the full height.
float Slider::labelHeight() const
{
    if (m_labelsHidden || !m_minimumLabel || !m_minimumLabel->getGuiText() || !m_minimumLabel->getGuiText()->getFont())
        return 0.0f;
    return float(m_minimumLabel->getGuiText()->getFont()->getSize());
}

void Slider::setLabel(StaticText* label, std::int32_t value)
{
    if (label)
        label->setText(number(value));
}

void Slider::build()
{
    Window::build();
    if (!getWindowModel())
        return;
    if (!m_labelsHidden) {
        // The pairs hold pointers to the members, so the assignment in the loop fills the member
        // itself. A label that exists already is kept along with its text.
        for (auto [label, value] : {std::pair{&m_minimumLabel, m_minimum}, std::pair{&m_maximumLabel, m_maximum},
                                    std::pair{&m_valueLabel, m_value}}) {
            if (*label)
                continue;
            *label = createStaticText(std::to_string(value), number(value));
            addChild(label->get());
        }
    }
    if (!m_bar) {
        // The size here is provisional; layout() at the end of the build sets the real one.
        m_bar = Window::createWindow("scale", "scale", 128.0f, 128.0f, 0.0f, 0.0f);
        m_bar->getRectangle()->setFillColor(GuiManager::defaultInUseColor());
        addChild(m_bar.get());
    }
    if (!m_thumb) {
        WindowModelRefPtr model = new WindowModel;
        model->setWidth(10.0f);
        model->setHeight(10.0f);
        m_thumb = new DragableWindow(&DragableWindow::dragSliderThumb);
        m_thumb->setWindowModel(model.get());
        m_thumb->getRectangle()->setFillColor(GuiManager::defaultEditFillColor());
        addChild(m_thumb.get());
        m_thumb->setTranslationXYZ(2.0f, -2.0f, GuiManager::childZOffset());
    }
    layout();
}

void Slider::setSize(float width, float height)
{
    Window::setSize(width, height);
    layout();
}

void Slider::layout()
{
    const WindowModel* model = getWindowModel();
    if (!model || !m_bar)
        return;
    const float w = model->getWidth();
    const float h = model->getHeight();
    const float a = labelHeight();
    const float z = GuiManager::childZOffset();
    if (!m_labelsHidden) {
        const float y = -(h - a);
        if (m_minimumLabel)
            m_minimumLabel->setTranslationXYZ(2.0f, y, z);
        if (m_maximumLabel) {
            // The maximum label is right-aligned by its measured text width, leaving a margin of
            // 2.
            const GuiText* text = m_maximumLabel->getGuiText();
            const float textWidth = text ? float(text->textWidth(text->getText())) : 0.0f;
            m_maximumLabel->setTranslationXYZ(w - textWidth - 2.0f, y, z);
        }
        if (m_valueLabel && m_valueLabel->getWindowModel())
            m_valueLabel->setTranslationXYZ((w - m_valueLabel->getWindowModel()->getWidth()) * 0.5f, y, z);
    }
    m_bar->setSize(w - 4.0f, 4.0f);
    // Centres the bar in the space above the labels. With a height of 40 and labels of 12, its top
    // is at -12 and it covers 12 to 16 of the 28 units there.
    m_bar->setTranslationXYZ(2.0f, -0.5f * (h - a - 4.0f), z);
    layoutThumb();
}

void Slider::layoutThumb()
{
    const WindowModel* model = getWindowModel();
    if (!model || !m_thumb)
        return;
    const float w = model->getWidth();
    const float a = labelHeight();
    m_thumb->setSize(m_thumbWidth, model->getHeight() - a - 4.0f);
    // Converted before subtracting, since the difference of two extreme integers could overflow 32
    // bits.
    const float range = float(m_maximum) - float(m_minimum);
    float x = 0.0f;
    // An empty range has no steps: the thumb stays at the left end.
    if (range != 0.0f) {
        const float track = w - 2.0f - m_thumbWidth;
        // Centres the thumb on the value's place along the bar. For a width of 204, a thumb of 10,
        // a range of 0 to 10 and value 5 this is 100 + 2 - 5 = 97; the step is 190 / 10 = 19, and
        // snapping gives 95.
        float p = (w - 4.0f) * (float(m_value) - float(m_minimum)) / range + 2.0f - 0.5f * m_thumbWidth;
        p = std::max(p, 2.0f);
        p = std::min(p, track);
        x = snap(p, (track - 2.0f) / range);
    }
    // Three depth offsets instead of the bar's one keep the two apart where they overlap.
    // dragThumb() reuses this depth.
    m_thumb->setTranslationXYZ(x, -2.0f, 3.0f * GuiManager::childZOffset());
}

void Slider::dragThumb(float x)
{
    const WindowModel* model = getWindowModel();
    if (!model || !m_thumb)
        return;
    const float w = model->getWidth();
    const float range = float(m_maximum) - float(m_minimum);
    const quarn::math::Vector& t = m_thumb->getTranslation();
    // An empty range has no steps: the thumb stays left and the value kept.
    if (range == 0.0f) {
        m_thumb->setTranslationXYZ(0.0f, t.y, t.z);
        return;
    }
    const float track = w - 2.0f - m_thumbWidth;
    x = std::max(x, 2.0f);
    x = std::min(x, track);
    // With a width of 204, a thumb of 10 and a range of 0 to 10, a drag to 100 snaps to 95. The
    // value is then 93 / 190 * 10 + 1 = 5.89, truncated to 5.
    const float s = snap(x, (track - 2.0f) / range);
    m_thumb->setTranslationXYZ(s, t.y, t.z);
    const float v = std::trunc((s - 2.0f) / (w - 4.0f - m_thumbWidth) * range + float(m_minimum) + 1.0f);
    // Not silent, so listeners hear of the drag, but setValue() drops moves that stay within the
    // same step.
    setValue(std::int32_t(v), false);
}

// Moves the thumb, because its place depends on the range as well as on the value. The label may
// still be missing; setLabel() allows for that.
void Slider::setMinimum(std::int32_t value)
{
    m_minimum = value;
    setLabel(m_minimumLabel.get(), value);
    layoutThumb();
}

void Slider::setMaximum(std::int32_t value)
{
    m_maximum = value;
    setLabel(m_maximumLabel.get(), value);
    layoutThumb();
}

void Slider::setValue(std::int32_t value, bool silent)
{
    // The maximum is applied last and wins if the limits are crossed: with a minimum of 10 and a
    // maximum of 5, a value of 7 ends as 5.
    value = std::max(value, m_minimum);
    value = std::min(value, m_maximum);
    if (value == m_value)
        return;
    // Stored before the event goes out, so a handler that calls getValue() sees the new value.
    m_value = value;
    if (!m_labelsHidden)
        setLabel(m_valueLabel.get(), value);
    if (silent)
        return;
    CommandEvent event;
    event.setInteger(value);
    dispatchEvent(commandevents::EVT_SLIDER, event);
}

void Slider::setThumbWidth(float width)
{
    // Kept in the field for the position formulas; the rectangle changes at once, but the thumb is
    // not placed anew until the next layoutThumb().
    m_thumbWidth = width;
    if (m_thumb && m_thumb->getRectangle())
        m_thumb->getRectangle()->setWidth(width);
}

void Slider::setThumbTexture(quarn::graphics::Texture* texture)
{
    // Before the first build there is no thumb, and the texture is not remembered for later.
    if (!m_thumb || !m_thumb->getRectangle())
        return;
    m_thumb->getRectangle()->getFillShader()->getOrCreateTextureState()->setTexture(0, texture);
    // Zero alpha makes the border transparent, leaving the texture without a frame.
    m_thumb->getRectangle()->setBorderColor(quarn::graphics::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void Slider::hideBar()
{
    if (m_bar)
        m_bar->hide(true, true);
}

void Slider::hideLabels()
{
    // Set before layout(), which then reserves no label height and gives the space to the bar and
    // thumb. It also stops a later build from making labels.
    m_labelsHidden = true;
    for (StaticText* label : {m_minimumLabel.get(), m_maximumLabel.get(), m_valueLabel.get()})
        if (label)
            removeChild(label);
    layout();
}

} // namespace quarn::gui
