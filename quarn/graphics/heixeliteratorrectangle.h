#pragma once

#include <cstdint>

#include "quarn/graphics/heixeliterator.h"

namespace quarn::graphics {

// Walks columns x0..x1-1 of rows y0..y1-1 of a height map, skipping the rest
// of each row. The rectangle is cut to the map.
class HeixelIteratorRectangle : public HeixelIterator
{
public:
    HeixelIteratorRectangle() = default;
    // Locks the map for reading and writing and starts at (x0, y0).
    HeixelIteratorRectangle(HeightMap& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    HeixelIteratorRectangle(const HeixelIteratorRectangle& other);
    HeixelIteratorRectangle& operator=(const HeixelIteratorRectangle&) = delete;

    HeixelIteratorRectangle& operator++();

    std::int32_t getX0() const { return m_x0; }
    std::int32_t getY0() const { return m_y0; }
    std::int32_t getX1() const { return m_x1; }
    std::int32_t getY1() const { return m_y1; }

private:
    // The walk ends past the last column of the last row.
    float* rectangleEnd() const;

    std::int32_t m_x0 = 0;
    std::int32_t m_y0 = 0;
    std::int32_t m_x1 = 0;
    std::int32_t m_y1 = 0;
};

} // namespace quarn::graphics
