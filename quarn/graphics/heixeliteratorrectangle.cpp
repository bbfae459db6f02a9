/*
 * Limits the height map walk to a rectangle by moving the start, the end and the row step of the
 * base iterator. The constructor clamps the corners to the map before it places the position.
 */
#include "quarn/graphics/heixeliteratorrectangle.h"

#include <algorithm>

namespace quarn::graphics {

HeixelIteratorRectangle::HeixelIteratorRectangle(
    HeightMap& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    : HeixelIterator(map), m_x0(std::clamp(x0, 0, map.getWidth())), m_y0(std::clamp(y0, 0, map.getHeight())),
      m_x1(std::clamp(x1, m_x0, map.getWidth())), m_y1(std::clamp(y1, m_y0, map.getHeight()))
{
    // An empty rectangle starts at its end, on the first heixel.
    if (m_x0 == m_x1 || m_y0 == m_y1) {
        // With these values rectangleEnd is heixelAddress(0, 0), the start itself.
        m_x0 = m_x1 = m_y0 = 0;
        m_y1 = 1;
    }
    place(m_x0, m_y0, rectangleEnd());
}

HeixelIteratorRectangle::HeixelIteratorRectangle(const HeixelIteratorRectangle& other)
    : HeixelIterator(other), m_x0(other.m_x0), m_y0(other.m_y0), m_x1(other.m_x1), m_y1(other.m_y1)
{
    if (getPosition())
        place(m_x, m_y, rectangleEnd());
}

float* HeixelIteratorRectangle::rectangleEnd() const { return heixelAddress(m_x1, m_y1 - 1); }

HeixelIteratorRectangle& HeixelIteratorRectangle::operator++()
{
    advance(1);
    if (++m_x == m_x1 && m_y + 1 < m_y1) {
        // In a map 10 wide with columns 2 to 4, the position is at 5 after the row and skips 10 -
        // 3 = 7 to reach 12, column 2 of the next row. The last row takes no skip, so the walk
        // stops exactly on rectangleEnd.
        advance(std::uint32_t(getMap()->getWidth() - (m_x1 - m_x0)));
        m_x = m_x0;
        ++m_y;
    }
    return *this;
}

} // namespace quarn::graphics
