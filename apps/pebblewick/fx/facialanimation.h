#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/fx/facialanimationframe.h"
#include "quarn/animate/animation.h"

namespace quarn::pebblewick {

// A named list of face texture offsets, kept sorted by time. It is either
// on or off: a weight above one half switches it on (weight 1), anything
// else off (weight 0).
class FacialAnimation : public quarn::animate::Animation
{
public:
    FacialAnimation() = default;
    explicit FacialAnimation(const std::string& name) : Animation(name) {}

    void setWeight(float weight) override;
    // From the first frame's time to the last's; 0 without frames.
    float getDuration() const override;

    const std::vector<FacialAnimationFrame>& getFrames() const { return m_frames; }
    // Appends, then sorts by time (equal times keep no particular order).
    void addFrame(const FacialAnimationFrame& frame);
    // The first frame at the frame's time, whatever its offset; nothing
    // when none is.
    void removeFrame(const FacialAnimationFrame& frame);
    void clearFrames() { m_frames.clear(); }
    bool isActive() const { return m_active; }

private:
    std::vector<FacialAnimationFrame> m_frames;
    bool m_active = false;
};

using FacialAnimationRefPtr = quarn::core::RefPtr<FacialAnimation>;

} // namespace quarn::pebblewick
