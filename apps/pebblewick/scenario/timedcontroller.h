#pragma once

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/core/controllable.h"
#include "quarn/logic/nodecontroller.h"

namespace quarn::pebblewick {

// What the cutscene's timed controllers share: the time counted since they
// were attached, the easing of their progress, and leaving their node once
// their duration is over.
class TimedController : public quarn::logic::NodeController
{
public:
    // Durations below this take the end value at once.
    static constexpr float INSTANT = 1e-5f;

    float getElapsed() const { return m_elapsed; }
    float getDuration() const { return m_duration; }

    // 0.5 - 0.5 cos(pi p): starts and ends at rest.
    static float smooth(float progress) { return 0.5f - 0.5f * std::cos(3.14159265f * progress); }

protected:
    explicit TimedController(float duration) : m_duration(duration) {}
    TimedController(const TimedController& other) = default;

    void advance(double step) { m_elapsed += static_cast<float>(step); }
    bool isInstant() const { return m_duration < INSTANT; }
    bool isOver() const { return m_elapsed >= m_duration; }
    // Elapsed over duration, at most 1.
    float progress() const { return std::min(m_elapsed / m_duration, 1.0f); }
    float fraction(Scenario::Interpolation interpolation) const
    {
        return interpolation == Scenario::SMOOTH ? smooth(progress()) : progress();
    }
    // Leaves the node when the duration is over; the controllable's update
    // holds a reference to us while we run.
    void detachWhenOver()
    {
        if (!isOver())
            return;
        if (quarn::core::Controllable* controllable = getControllable())
            controllable->removeController(this);
    }

    float m_elapsed = 0.0f;
    float m_duration;
};

} // namespace quarn::pebblewick
