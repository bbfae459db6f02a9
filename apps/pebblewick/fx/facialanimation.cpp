/*
 * Keeps face texture keys in time order and reduces the animation's weight to on or off, so that
 * the duration can be read from the first and last key.
 */
#include "apps/pebblewick/fx/facialanimation.h"

#include <algorithm>

namespace quarn::pebblewick {

void FacialAnimation::setWeight(float weight)
{
    m_active = weight > 0.5f;
    Animation::setWeight(m_active ? 1.0f : 0.0f);
}

float FacialAnimation::getDuration() const
{
    // Guards front and back, which need at least one frame. A single frame also gives 0.
    if (m_frames.empty())
        return 0.0f;
    return static_cast<float>(m_frames.back().time - m_frames.front().time);
}

void FacialAnimation::addFrame(const FacialAnimationFrame& frame)
{
    m_frames.push_back(frame);
    std::sort(m_frames.begin(), m_frames.end(),
              [](const FacialAnimationFrame& a, const FacialAnimationFrame& b) { return a.time < b.time; });
}

void FacialAnimation::removeFrame(const FacialAnimationFrame& frame)
{
    // Times are compared exactly, so a recomputed time that differs by rounding finds nothing.
    const auto found = std::find_if(m_frames.begin(), m_frames.end(),
                                    [&frame](const FacialAnimationFrame& each) { return each.time == frame.time; });
    if (found != m_frames.end())
        m_frames.erase(found);
}

} // namespace quarn::pebblewick
