#pragma once

#include <vector>

#include "quarn/animate/animation.h"
#include "quarn/graphics/pixelbuffer.h"

namespace quarn::animate {

// Timed images; the last frame's time marks the end of the animation.
class FlipBookAnimation : public Animation
{
public:
    struct Frame
    {
        quarn::graphics::PixelBufferRefPtr image;
        double time;
    };

    float getDuration() const override { return static_cast<float>(m_duration); }

    void addFrame(quarn::graphics::PixelBuffer* image, double time);
    // Replaces every image that is no buffer of the display by a display
    // copy, so that showing a frame binds instead of copying pixels.
    void uploadToDisplayBuffers();

    const std::vector<Frame>& getFrames() const { return m_frames; }

private:
    double m_duration = 0;
    std::vector<Frame> m_frames;
};

using FlipBookAnimationRefPtr = quarn::core::RefPtr<FlipBookAnimation>;

} // namespace quarn::animate
