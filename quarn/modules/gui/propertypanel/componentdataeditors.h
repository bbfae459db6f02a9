#pragma once

#include <array>

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/propertypanel/dataeditor.h"
#include "quarn/modules/gui/view/slider.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/textedit.h"

namespace quarn::gui {

// Four sliders from 0 to 255 for the components of a colour.
class ColorDataEditor : public DataEditor
{
public:
    explicit ColorDataEditor(const DataProxyRefPtr& proxy) : DataEditor(proxy) {}
    ~ColorDataEditor() override;

    void build() override;
    virtual void sliderHandler(const CommandEvent& event);

    Slider* getSlider(std::size_t index) const { return m_sliders[index].get(); }
    StaticText* getValueText(std::size_t index) const { return m_valueTexts[index].get(); }

private:
    void addSliderRow(std::size_t index, const char* name, const char16_t* label);

    std::array<quarn::core::RefPtr<Slider>, 4> m_sliders;
    std::array<quarn::core::RefPtr<StaticText>, 4> m_valueTexts;
};

// One number field per component of a quaternion (x, y, z, w) or a vector
// (x, y, z); Enter in any field writes all of them.
class QuaternionDataEditor : public DataEditor
{
public:
    explicit QuaternionDataEditor(const DataProxyRefPtr& proxy) : DataEditor(proxy) {}
    ~QuaternionDataEditor() override;

    void build() override;
    virtual void textHandler(const CommandEvent& event);
    virtual void textEnterHandler(const CommandEvent& event);

    TextEdit* getField(std::size_t index) const { return m_fields[index].get(); }

private:
    void addComponentRow(std::size_t index, const char* name, const char16_t* label);

    std::array<quarn::core::RefPtr<TextEdit>, 4> m_fields;
};

class VectorDataEditor : public DataEditor
{
public:
    explicit VectorDataEditor(const DataProxyRefPtr& proxy) : DataEditor(proxy) {}
    ~VectorDataEditor() override;

    void build() override;
    virtual void textHandler(const CommandEvent& event);
    virtual void textEnterHandler(const CommandEvent& event);

    TextEdit* getField(std::size_t index) const { return m_fields[index].get(); }

private:
    void addComponentField(std::size_t index, const char* name, const char16_t* label);

    std::array<quarn::core::RefPtr<TextEdit>, 3> m_fields;
    WindowRefPtr m_row;
};

// A float's text in plain decimal form (never an exponent), which the float
// field accepts; and the float of a field's text, 0 when there is none.
std::u16string plainFloatText(float value);
float floatOfText(const std::u16string& text);

} // namespace quarn::gui
