#pragma once

#include "quarn/core/stats/statfilter.h"

namespace quarn::core {

// The sum of the values reported within the current frame.
class FrameStatAccumulator : public StatFilter
{
public:
    void beginFrame() override { m_sum = 0.0f; }
    bool filter(float input, float& output) override
    {
        m_sum += input;
        output = m_sum;
        return true;
    }

private:
    float m_sum = 0.0f;
};

// The mean of the values of each interval, passed on once the interval is
// over.
class StatAverageOverTime : public StatFilter
{
public:
    explicit StatAverageOverTime(double interval = 1.0) : m_interval(interval) {}

    void endFrame(double frameStep) override { m_elapsed += frameStep; }
    bool filter(float input, float& output) override;

private:
    float m_sum = 0.0f;
    double m_interval;
    double m_elapsed = 0.0;
    int m_count = 0;
};

// 1 / v; a zero counts as one, so nothing divides by zero.
class StatInverter : public StatFilter
{
public:
    bool filter(float input, float& output) override
    {
        output = 1.0f / (input == 0.0f ? 1.0f : input);
        return true;
    }
};

class StatMultiplier : public StatFilter
{
public:
    explicit StatMultiplier(float factor) : m_factor(factor) {}
    bool filter(float input, float& output) override
    {
        output = m_factor * input;
        return true;
    }

private:
    float m_factor;
};

} // namespace quarn::core
