/*
 * Edits colours, quaternions and vectors as separate components, with sliders for the first and
 * number fields for the others. Building creates the controls and then fills them from the proxy's
 * value. A handler goes the other way: it reads all the controls, not just the one that changed,
 * and gives the proxy one rebuilt value. The index of a control is the index of its component, so
 * the rows, the component arrays and the constructor arguments must keep one order.
 */
#include "quarn/modules/gui/propertypanel/componentdataeditors.h"

#include <charconv>

#include "quarn/graphics/color.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/numbervalidator.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"

namespace quarn::gui {

using quarn::reflect::Value;

std::u16string plainFloatText(float value)
{
    // Without a precision, to_chars writes the shortest digits that read back as the same float:
    // 0.1f gives "0.1" and 1e-7f gives "0.0000001". The largest float takes 39 digits and the
    // tiniest ones fewer than 50 characters, so 64 are enough and the error code needs no check.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return toU16(std::string(buffer, result.ptr));
}

float floatOfText(const std::u16string& text)
{
    const std::string narrow = fromU16(text);
    float value = 0.0f;
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    // from_chars does not skip leading blanks by itself.
    while (first != last && *first == ' ')
        ++first;
    // Parsing ignores the locale and stops at the first character that cannot belong to the
    // number, so "2.5 m" gives 2.5. A lone "-", an empty text or a number beyond the float range
    // sets an error and gives 0.
    if (std::from_chars(first, last, value, std::chars_format::general).ec != std::errc())
        return 0.0f;
    return value;
}

ColorDataEditor::~ColorDataEditor() = default;

void ColorDataEditor::build()
{
    Window::build();
    PropertyDataProxy& proxy = propertyProxy();
    addTitle();
    addSliderRow(0, "redSlider", u"r:");
    addSliderRow(1, "greenSlider", u"g:");
    addSliderRow(2, "blueSlider", u"b:");
    addSliderRow(3, "alphaSlider", u"a:");
    const quarn::graphics::Color color = proxy.m_value.getValue<quarn::graphics::Color>();
    const float components[4] = {color.r, color.g, color.b, color.a};
    // Set quietly: showing a colour must not write it back clamped and
    // quantised; only the user's moves do.
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast drops the fraction: 0.5 becomes 127.5 and is set as 127. The text below is
        // taken from the slider, so it shows what the slider holds, not the raw component.
        m_sliders[i]->setValue(std::int32_t(components[i] * 255.0f), true);
        m_sliders[i]->layout();
        m_valueTexts[i]->setText(toU16(std::to_string(m_sliders[i]->getValue())));
    }
    ensureSizer(1.0f);
}

void ColorDataEditor::addSliderRow(std::size_t index, const char* name, const char16_t* label)
{
    const float line = PropertyPanel::defaultLineHeight();
    const float labelLine = PropertyPanel::labelLineHeight();
    Window* row = addRow(name, line, 0.0f);
    quarn::core::RefPtr<StaticText> text = new StaticText;
    text->setWindowModel(makeModel("StaticText", label, 20, labelLine));
    // The label and the number get proportion 0 and the slider 1, so the slider is the one that
    // stretches with the row.
    addToRow(row, text.get(), 0);
    m_valueTexts[index] = new StaticText;
    m_valueTexts[index]->setWindowModel(makeModel("ValueText", u"0", 30, labelLine));
    addToRow(row, m_valueTexts[index].get(), 0);
    m_sliders[index] = new Slider(true);
    m_sliders[index]->setMinimum(0);
    m_sliders[index]->setMaximum(255);
    m_sliders[index]->setWindowModel(makeModel("Slider", u"Slider", 100, line));
    bindHandler(m_sliders[index].get(), "evtslider", "sliderHandler");
    addToRow(row, m_sliders[index].get(), 1);
}

void ColorDataEditor::sliderHandler(const CommandEvent&)
{
    float components[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::int32_t value = m_sliders[i]->getValue();
        m_valueTexts[i]->setText(toU16(std::to_string(value)));
        // Maps 0 to 255 back to 0 to 1, so 51 gives about 0.2. All four components are taken from
        // the sliders: moving red also writes a green of 0.5 as 127/255, about 0.498.
        components[i] = float(value) * (1.0f / 255.0f);
    }
    m_proxy->setValue(Value(quarn::graphics::Color(components)));
}

namespace {

quarn::core::RefPtr<TextEdit> makeField(const std::string& name, const std::u16string& label)
{
    quarn::core::RefPtr<TextEdit> field = new TextEdit;
    field->setWindowModel(makeModel(name, label, 100, PropertyPanel::defaultLineHeight()));
    field->setMultiline(false);
    // FloatValidator works only on a TextEdit, so it is given the very field it is attached to.
    field->setValidator(new FloatValidator(field.get()));
    return field;
}

} // namespace

QuaternionDataEditor::~QuaternionDataEditor() = default;

void QuaternionDataEditor::build()
{
    Window::build();
    PropertyDataProxy& proxy = propertyProxy();
    addTitle();
    addComponentRow(0, "xTextEdit", u"x:");
    addComponentRow(1, "yTextEdit", u"y:");
    addComponentRow(2, "zTextEdit", u"z:");
    addComponentRow(3, "wTextEdit", u"w:");
    const quarn::math::Quaternion q = proxy.m_value.getValue<quarn::math::Quaternion>();
    const float components[4] = {q.x, q.y, q.z, q.w};
    // Runs after the rows are added, since m_fields holds null pointers until then.
    for (std::size_t i = 0; i < 4; ++i)
        m_fields[i]->setText(plainFloatText(components[i]));
    ensureSizer(1.0f);
}

void QuaternionDataEditor::addComponentRow(std::size_t index, const char* name, const char16_t* label)
{
    Window* row = addRow(name, PropertyPanel::defaultLineHeight(), 0.0f);
    quarn::core::RefPtr<StaticText> text = new StaticText;
    text->setWindowModel(makeModel("StaticText", label, 20, PropertyPanel::labelLineHeight()));
    addToRow(row, text.get(), 0);
    m_fields[index] = makeField("TextEdit", u"TextEdit");
    // Only the enter event is bound here, so typing alone does not reach the proxy.
    bindHandler(m_fields[index].get(), "evttextenter", "textEnterHandler");
    addToRow(row, m_fields[index].get(), 1);
}

void QuaternionDataEditor::textHandler(const CommandEvent&) {}

void QuaternionDataEditor::textEnterHandler(const CommandEvent&)
{
    float components[4];
    // Reads the texts as typed before updateLabel touches the fields. floatOfText uses the full
    // float precision, where the validator's canonical form would cut 0.12345678 to 0.123457.
    for (std::size_t i = 0; i < 4; ++i)
        components[i] = floatOfText(m_fields[i]->getText());
    for (auto& field : m_fields)
        field->updateLabel();
    // The components are passed on as entered; nothing here scales them to unit length.
    m_proxy->setValue(Value(quarn::math::Quaternion(components[0], components[1], components[2], components[3])));
}

VectorDataEditor::~VectorDataEditor() = default;

void VectorDataEditor::build()
{
    Window::build();
    PropertyDataProxy& proxy = propertyProxy();
    addTitle();
    // All three components share this row, so it must exist before the first addComponentField
    // call.
    m_row = addRow("CollectionWindow", PropertyPanel::defaultLineHeight() + 2.0f, 1.0f);
    addComponentField(0, "xTextEdit", u"x:");
    addComponentField(1, "yTextEdit", u"y:");
    addComponentField(2, "zTextEdit", u"z:");
    const quarn::math::Vector v = proxy.m_value.getValue<quarn::math::Vector>();
    const float components[3] = {v.x, v.y, v.z};
    for (std::size_t i = 0; i < 3; ++i)
        m_fields[i]->setText(plainFloatText(components[i]));
    ensureSizer(1.0f);
}

void VectorDataEditor::addComponentField(std::size_t index, const char* name, const char16_t* label)
{
    quarn::core::RefPtr<StaticText> text = new StaticText;
    // The suffix gives the label a different name from the field beside it: "xTextEditStaticText"
    // next to "xTextEdit".
    text->setWindowModel(makeModel(std::string(name) + "StaticText", label, 15, PropertyPanel::labelLineHeight()));
    addToRow(m_row.get(), text.get(), 0);
    m_fields[index] = makeField(name, toU16(name));
    bindHandler(m_fields[index].get(), "evttextenter", "textEnterHandler");
    addToRow(m_row.get(), m_fields[index].get(), 1);
}

void VectorDataEditor::textHandler(const CommandEvent&) {}

void VectorDataEditor::textEnterHandler(const CommandEvent&)
{
    float components[3];
    for (std::size_t i = 0; i < 3; ++i)
        components[i] = floatOfText(m_fields[i]->getText());
    for (auto& field : m_fields)
        field->updateLabel();
    // The fourth component has no field and is written as 1.
    m_proxy->setValue(Value(quarn::math::Vector(components[0], components[1], components[2], 1.0f)));
}

} // namespace quarn::gui
