#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "quarn/core/stats/statlistener.h"

namespace quarn::core {

// Keeps a window of recent values with their sum and a maximum. The maximum
// is the largest value recorded since the maximum sample last left the
// window; it is not searched again when that sample goes.
class StatRecorder : public StatListener
{
public:
    void record(const StatValue& value, Stat& stat) override;

    // The newest count samples (at most as many as held), oldest first.
    void getLastSamples(std::vector<float>& out, std::uint32_t count) const;

    void setWindowSize(std::uint32_t size) { m_windowSize = size; }
    std::uint32_t getWindowSize() const { return m_windowSize; }
    float getSum() const { return m_sum; }
    float getMaximum() const { return m_maximum; }
    std::size_t getSampleCount() const { return m_samples.size(); }

private:
    std::deque<StatValue> m_samples;
    float m_sum = 0.0f;
    float m_maximum = 0.0f;
    std::uint32_t m_windowSize = 4294967295u;
};

} // namespace quarn::core
