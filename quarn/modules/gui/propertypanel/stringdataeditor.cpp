/*
 * Edits a property as one line of text, with variants for floating point and whole numbers. The
 * base build() creates the field and fills it from the proxy's value; the number editors then
 * attach a validator to it. On Enter the text from the event is converted and written through the
 * proxy, which is the only path back to the property.
 */
#include "quarn/modules/gui/propertypanel/stringdataeditor.h"

#include <cstdlib>
#include <string>

#include "quarn/core/logger.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/numbertext.h"
#include "quarn/modules/gui/numbervalidator.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"

namespace quarn::gui {

StringDataEditor::~StringDataEditor() = default;

void StringDataEditor::build()
{
    Window::build();
    PropertyDataProxy& proxy = propertyProxy();
    addTitle();
    m_textEdit = new TextEdit;
    m_textEdit->setWindowModel(makeModel("TextEdit", propertyName(), 100, PropertyPanel::defaultLineHeight()));
    m_textEdit->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    // This one binding serves the number editors too: textEnterHandler() is virtual, so Enter
    // reaches their overrides.
    bindHandler(m_textEdit.get(), "evttextenter", "textEnterHandler");
    m_textEdit->setMultiline(false);
    m_textEdit->setText(toU16(proxy.m_value.toString()));
    addChild(m_textEdit.get());
    ensureSizer(0.0f);
}

void StringDataEditor::textHandler(const CommandEvent&) {}

void StringDataEditor::textEnterHandler(const CommandEvent& event)
{
    // The property setter converts the text to the property's string type.
    m_proxy->setValue(quarn::reflect::Value(fromU16(event.getString())));
}

namespace {

// The number of a text the validators accepted, read in the classic form
// whatever the process's locale; 0 when no number can be read.
float parseFloat(const std::u16string& text)
{
    return std::strtof(numbertext::canonicalFloat(fromU16(text)).c_str(), nullptr);
}

long long parseInt(const std::u16string& text, bool isUnsigned)
{
    // Base 10 keeps a leading zero from meaning octal. The long long result holds every 32-bit
    // value of either sign, so 4294967295 arrives whole and the cast to unsigned int leaves it
    // unchanged.
    return std::strtoll(numbertext::canonicalInt(fromU16(text), isUnsigned).c_str(), nullptr, 10);
}

} // namespace

void FloatDataEditor::build()
{
    StringDataEditor::build();
    // The field exists only once the base build has run, so the validator has to come after it.
    m_textEdit->setValidator(new FloatValidator(m_textEdit.get()));
}

void FloatDataEditor::textHandler(const CommandEvent&)
{
    QUARN_LOG(LOG_INFO) << "FloatDataEditor::textHandler\n";
}

void FloatDataEditor::textEnterHandler(const CommandEvent& event)
{
    m_textEdit->updateLabel();
    m_proxy->setValue(quarn::reflect::Value(parseFloat(event.getString())));
}

void IntDataEditor::build()
{
    StringDataEditor::build();
    m_textEdit->setValidator(new IntValidator(m_textEdit.get(), m_unsigned));
}

void IntDataEditor::textHandler(const CommandEvent&)
{
    QUARN_LOG(LOG_INFO) << "IntDataEditor::textHandler\n";
}

void IntDataEditor::textEnterHandler(const CommandEvent& event)
{
    m_textEdit->updateLabel();
    // The same flag chose the validator in build(); it picks both the way the text is read and the
    // type of the value handed to the proxy.
    if (m_unsigned)
        m_proxy->setValue(quarn::reflect::Value(static_cast<unsigned int>(parseInt(event.getString(), true))));
    else
        m_proxy->setValue(quarn::reflect::Value(static_cast<int>(parseInt(event.getString(), false))));
}

} // namespace quarn::gui
