/*
 * Checks a field's text as a number in three steps that share two strings: reading narrows the
 * text into m_text, validating copies a passing m_text to m_lastValidText, and writing formats
 * m_lastValidText for the model. Validation judges whatever the last read left in m_text, so a
 * read has to come first. The float and int classes differ in the numbertext functions and
 * messages they hand to the base.
 */
#include "quarn/modules/gui/numbervalidator.h"

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/numbertext.h"
#include "quarn/modules/gui/view/textedit.h"

namespace quarn::gui {

bool NumberValidator::readText(const char* validatorName)
{
    auto* edit = dynamic_cast<TextEdit*>(getWindow());
    if (!edit)
        QUARN_THROW(quarn::core::Exception, std::string(validatorName) + " can only be used on TextEdit GUI elements");
    // Only ASCII can be part of a number; anything else becomes a blank,
    // which no validator accepts.
    std::u16string text = edit->getText();
    m_text.clear();
    m_text.reserve(text.size());
    for (char16_t c : text)
        m_text.push_back(c < 0x80 ? char(c) : ' ');
    return true;
}

bool NumberValidator::writeText(const std::string& canonical)
{
    // The unchecked cast relies on readText, which throws for a window of another type.
    auto* edit = static_cast<TextEdit*>(getWindow());
    edit->getWindowModel()->setLabel(std::u16string(canonical.begin(), canonical.end()));
    return isValid();
}

bool NumberValidator::judge(bool passes, const char* message)
{
    if (passes) {
        m_lastValidText = m_text;
        return true;
    }
    QUARN_LOG(LOG_INFO) << message << m_text << std::endl;
    return false;
}

bool FloatValidator::readFromWindow()
{
    return readText("FloatValidator");
}

bool FloatValidator::validate()
{
    return judge(numbertext::isFloatText(m_text), "Invalid float string: ");
}

bool FloatValidator::writeToWindow()
{
    // Formats the last accepted text, not m_text: after "1.50" and then a refused "1x" the model
    // still gets "1.5".
    return writeText(numbertext::canonicalFloat(m_lastValidText));
}

bool IntValidator::readFromWindow()
{
    return readText("IntValidator");
}

bool IntValidator::validate()
{
    return judge(numbertext::isIntText(m_text, m_unsigned),
                 m_unsigned ? "Invalid unsigned int string: " : "Invalid int string: ");
}

bool IntValidator::writeToWindow()
{
    return writeText(numbertext::canonicalInt(m_lastValidText, m_unsigned));
}

} // namespace quarn::gui
