/*
 * Averages values until the frame steps summed by endFrame reach the interval.
 */
#include "quarn/core/stats/statfilters.h"

#include <cmath>

namespace quarn::core {

bool StatAverageOverTime::filter(float input, float& output)
{
    m_sum += input;
    ++m_count;
    if (m_elapsed < m_interval)
        return false;
    output = m_sum / float(m_count);
    m_sum = 0.0f;
    m_count = 0;
    // Keeps the overshoot: with an interval of 1.0 and 1.25 elapsed, the next one starts at 0.25.
    m_elapsed = std::fmod(m_elapsed, m_interval);
    return true;
}

} // namespace quarn::core
