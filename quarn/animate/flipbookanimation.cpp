#include "quarn/animate/flipbookanimation.h"

#include <algorithm>

#include "quarn/graphics/display.h"

namespace quarn::animate {

void FlipBookAnimation::addFrame(quarn::graphics::PixelBuffer* image, double time)
{
    m_frames.push_back({quarn::graphics::PixelBufferRefPtr(image), time});
    std::sort(m_frames.begin(), m_frames.end(), [](const Frame& a, const Frame& b) { return a.time < b.time; });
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
