#include "quarn/graphics/filters/blitfilter.h"

#include <algorithm>
#include <cstring>

#include "quarn/graphics/pixelformatexception.h"

namespace quarn::graphics::filters {

void BlitFilter::filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format)
{
    if (format.getDimension() != PixelBufferFormat::DIMENSION_2D)
        QUARN_THROW(quarn::core::Exception, "Non 2-dimensional images not supported!");
    const std::uint32_t step = format.getBytesPerPixel();
    // Rows are copied byte for byte: an image of another pixel size would be
    // read or written past its end.
    if (m_image && m_image->getPixelFormat().getBytesPerPixel() != step)
        QUARN_THROW(UnsupportedPixelFormatException, m_image->getPixelFormat());
    std::memcpy(target, source, format.getByteSize());
    if (!m_image || m_x >= format.getWidth() || m_y >= format.getHeight())
        return;
    const PixelBufferFormat& imageFormat = m_image->getFormat();
    const std::uint32_t width = std::min({m_width ? m_width : imageFormat.getWidth(), imageFormat.getWidth(),
                                          format.getWidth() - m_x});
    const std::uint32_t height = std::min({m_height ? m_height : imageFormat.getHeight(), imageFormat.getHeight(),
                                           format.getHeight() - m_y});
    const PixelBuffer::ReadLock lock(*m_image);
    const std::uint8_t* in = lock.bytes();
    for (std::uint32_t row = 0; row < height; ++row, in += imageFormat.getRowBytes()) {
        std::uint8_t* out = target + std::size_t(m_y + row) * format.getRowBytes() + std::size_t(m_x) * step;
        const std::size_t bytes = std::size_t(width) * step;
        if (m_keyByte < 0) {
            std::memcpy(out, in, bytes);
            continue;
        }
        for (std::size_t i = 0; i < bytes; ++i)
            if (in[i] != std::uint8_t(m_keyByte))
                out[i] = in[i];
    }
}

} // namespace quarn::graphics::filters
