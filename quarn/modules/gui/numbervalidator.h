#pragma once

#include <string>

#include "quarn/modules/gui/validator.h"

namespace quarn::gui {

// Validates a text field's text as a number. It keeps the last text that
// passed and writes that text's canonical form into the field's model, so the
// model always holds a number even while the field shows what was typed.
class NumberValidator : public Validator
{
public:
    explicit NumberValidator(Window* window) : Validator(window) {}

    const std::string& getText() const { return m_text; }
    const std::string& getLastValidText() const { return m_lastValidText; }

protected:
    // Narrows the field's text into m_text; throws naming the validator
    // when the window is not a text field.
    bool readText(const char* validatorName);
    // Writes the canonical form into the field's model; answers the validity.
    bool writeText(const std::string& canonical);
    // Keeps a passing text, logs a refused one under the given message.
    bool judge(bool passes, const char* message);

    std::string m_text;
    std::string m_lastValidText = "0";
};

// Accepts decimal floats: digits, an optional leading minus sign and one point.
class FloatValidator : public NumberValidator
{
public:
    explicit FloatValidator(Window* window) : NumberValidator(window) {}

    bool readFromWindow() override;
    bool validate() override;
    bool writeToWindow() override;
};

// Accepts decimal integers, with a leading minus sign unless unsigned.
class IntValidator : public NumberValidator
{
public:
    IntValidator(Window* window, bool isUnsigned) : NumberValidator(window), m_unsigned(isUnsigned) {}

    bool isUnsigned() const { return m_unsigned; }

    bool readFromWindow() override;
    bool validate() override;
    bool writeToWindow() override;

private:
    bool m_unsigned;
};

using NumberValidatorRefPtr = quarn::core::RefPtr<NumberValidator>;
using FloatValidatorRefPtr = quarn::core::RefPtr<FloatValidator>;
using IntValidatorRefPtr = quarn::core::RefPtr<IntValidator>;

} // namespace quarn::gui
