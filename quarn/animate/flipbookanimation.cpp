#include "quarn/animate/flipbookanimation.h"

#include <algorithm>

#include "quarn/graphics/display.h"

namespace quarn::animate {

void FlipBookAnimation::addFrame(quarn::graphics::PixelBuffer* image, double time)
{
    // After the frames of the same time, so that frames added in order
    // (an imported GIF with zero delays) keep that order.
    auto place = std::upper_bound(m_frames.begin(), m_frames.end(), time,
                                  [](double t, const Frame& frame) { return t < frame.time; });
    m_frames.insert(place, {quarn::graphics::PixelBufferRefPtr(image), time});
    m_duration = m_frames.back().time;
}

void FlipBookAnimation::uploadToDisplayBuffers()
{
    for (Frame& frame : m_frames) {
        if (!frame.image || frame.image->isRegisteredWithDisplay())
            continue;
        quarn::graphics::PixelBufferRefPtr buffer(
            quarn::graphics::Display::instance().createPixelBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW));
        buffer->copyFrom(*frame.image, quarn::graphics::PixelBuffer::FLAG_NO_MIPMAPS);
        frame.image = buffer;
    }
}

} // namespace quarn::animate
