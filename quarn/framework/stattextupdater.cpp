#include "quarn/framework/stattextupdater.h"

#include <charconv>
#include <cmath>

namespace quarn::framework {

// Formatted without a string stream: an overlay rebuilds a dozen rows every
// frame, and a stream's set-up costs more than the digits. The output is the
// stream's own: shortest of fixed and scientific at that many significant
// digits.
std::string StatTextUpdater::format(float value) const
{
    char digits[64];
    std::to_chars_result written;
    if (std::fabs(value) < 100000.0f || !std::isfinite(value)) {
        const int precision = m_precision > 0 ? m_precision : 6;
        written = std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::general, precision);
    } else {
        written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
    }
    std::string text;
    text.reserve(m_prefix.size() + std::size_t(written.ptr - digits) + m_suffix.size());
    text += m_prefix;
    text.append(digits, written.ptr);
    text += m_suffix;
    return text;
}

void StatTextUpdater::record(const quarn::core::StatValue& value, quarn::core::Stat&)
{
    if (!m_text)
        return;
    const std::string text = format(value.value);
    m_text->setText(std::u16string(text.begin(), text.end()));
}

} // namespace quarn::framework
