#pragma once

#include <string>

#include "quarn/core/stats/statlistener.h"
#include "quarn/visuals/text.h"

namespace quarn::framework {

// Writes each value of a statistic into a text, between a prefix and a
// suffix; large values are written as whole numbers.
class StatTextUpdater : public quarn::core::StatListener
{
public:
    void record(const quarn::core::StatValue& value, quarn::core::Stat& stat) override;

    void setText(quarn::visuals::Text* text) { m_text = text; }
    void setPrefix(const std::string& prefix) { m_prefix = prefix; }
    void setSuffix(const std::string& suffix) { m_suffix = suffix; }
    // Significant digits; 0 keeps the default of 6.
    void setPrecision(int precision) { m_precision = precision; }
    // The text written for a value.
    std::string format(float value) const;

private:
    quarn::core::RefPtr<quarn::visuals::Text> m_text;
    std::string m_prefix;
    std::string m_suffix;
    int m_precision = 0;
};

} // namespace quarn::framework
