#include "quarn/framework/stattextupdater.h"

#include <cmath>
#include <sstream>

namespace quarn::framework {

std::string StatTextUpdater::format(float value) const
{
    std::ostringstream out;
    out << m_prefix;
    if (std::fabs(value) < 100000.0f) {
        if (m_precision != 0)
            out.precision(m_precision);
        out << value;
    } else {
        out << static_cast<long long>(value);
    }
    out << m_suffix;
    return out.str();
}

void StatTextUpdater::record(const quarn::core::StatValue& value, quarn::core::Stat&)
{
    if (!m_text)
        return;
    const std::string text = format(value.value);
    m_text->setText(std::u16string(text.begin(), text.end()));
}

} // namespace quarn::framework
