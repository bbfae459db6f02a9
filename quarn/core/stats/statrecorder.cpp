/*
 * Appends each value, updates sum and maximum, then drops the oldest samples until the window
 * fits; getLastSamples copies from the tail.
 */
#include "quarn/core/stats/statrecorder.h"

namespace quarn::core {

void StatRecorder::record(const StatValue& value, Stat&)
{
    m_samples.push_back(value);
    m_sum += value.value;
    if (value.value > m_maximum)
        m_maximum = value.value;
    // A loop, because setWindowSize does not trim: with 10 samples held and a new size of 4, the
    // next value drops seven.
    while (m_samples.size() > m_windowSize) {
        const float oldest = m_samples.front().value;
        m_sum -= oldest;
        if (oldest == m_maximum)
            m_maximum = 0.0f;
        m_samples.pop_front();
    }
}

void StatRecorder::getLastSamples(std::vector<float>& out, std::uint32_t count) const
{
    const std::size_t n = count < m_samples.size() ? count : m_samples.size();
    out.clear();
    for (auto it = m_samples.end() - static_cast<std::ptrdiff_t>(n); it != m_samples.end(); ++it)
        out.push_back(it->value);
}

} // namespace quarn::core
