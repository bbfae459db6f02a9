#pragma once

#include <cstdint>

namespace quarn::graphics {

class PixelBufferFormat;

// Walks the mip levels of pixel data laid out by a buffer format: level 0
// first, each followed by the next smaller one. Of a cube map only the first
// face's chain is walked. Written over the format type so that it needs only
// the format's level operations: its dimension, sizes, row bytes, byte size,
// mip count, nextLevel() and the constructor from (dimension, width, height,
// depth, pixel format, row bytes, byte size, mip count, flipped).
template <class Format> class MipmapIteratorT
{
public:
    static constexpr std::uint32_t DIMENSION_2D = 2;
    static constexpr std::uint32_t DIMENSION_CUBE = 4;

    MipmapIteratorT(const Format& format, std::uint8_t* data)
        : m_level(topLevel(format)), m_data(data), m_levelCount(format.getMipCount() + 1)
    {
        const std::uint32_t bytes = format.getByteSize();
        m_end = data + (format.getDimension() == DIMENSION_CUBE ? bytes / 6 : bytes);
        m_step = m_level.getByteSize();
        if (!data || m_data + m_step > m_end)
            m_data = m_end;
    }

    bool atEnd() const { return m_data >= m_end; }
    std::uint8_t* getData() const { return m_data; }
    // 0 for the top level.
    std::uint32_t getLevel() const { return m_levelNumber; }
    const Format& getLevelFormat() const { return m_level; }

    void next()
    {
        m_data += m_step;
        ++m_levelNumber;
        if (m_levelNumber < m_levelCount) {
            m_level = m_level.nextLevel();
            m_step = m_level.getByteSize();
        }
        // A level that would reach past the data ends the walk as well.
        if (m_levelNumber >= m_levelCount || m_data + m_step > m_end)
            m_data = m_end;
    }

private:
    // One level of the format's sizes; a cube map level is a 2D level.
    static Format topLevel(const Format& format)
    {
        const std::uint32_t dimension =
            format.getDimension() == DIMENSION_CUBE ? DIMENSION_2D : format.getDimension();
        return Format(dimension, format.getWidth(), format.getHeight(), format.getDepth(), format.getPixelFormat(),
                      format.getRowBytes(), 0, 0, format.isFlipped());
    }

    Format m_level;
    std::uint8_t* m_data;
    std::uint8_t* m_end;
    std::uint32_t m_step = 0;
    std::uint32_t m_levelNumber = 0;
    std::uint32_t m_levelCount;
};

using MipmapIterator = MipmapIteratorT<PixelBufferFormat>;

} // namespace quarn::graphics
