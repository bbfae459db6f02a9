/*
 * Walks a locked height map with a raw float position and keeps the column and row beside it.
 * Writes through setHeight widen a dirty rectangle, which the destructor passes to the map before
 * it ends the lock. A copy takes its own read lock and starts with an empty dirty rectangle, so
 * the source's changes are reported once.
 */
#include "quarn/graphics/heixeliterator.h"

#include <algorithm>
#include <cmath>

namespace quarn::graphics {

HeixelIterator::HeixelIterator(HeightMap& map) : m_map(&map), m_count(map.getCount())
{
    lockMap(quarn::core::BufferBase::LOCK_READ_WRITE);
    place(0, 0, m_begin + m_count);
}

HeixelIterator::HeixelIterator(const HeixelIterator& other)
    : Base(), m_x(other.m_x), m_y(other.m_y), m_map(other.m_map), m_count(other.m_count)
{
    // A map being written may move under a reader.
    if (!m_map || !other.getPosition() || (m_map->getLockState() & 1) != 0)
        return;
    lockMap(quarn::core::BufferBase::LOCK_READ);
    place(m_x, m_y, m_begin + m_count);
}

HeixelIterator::~HeixelIterator()
{
    if (m_map && m_dirtyX0 < m_dirtyX1)
        m_map->heightsChanged(m_dirtyX0, m_dirtyY0, m_dirtyX1 - 1, m_dirtyY1 - 1);
    unlock();
}

void HeixelIterator::lockMap(int mode)
{
    m_begin = static_cast<float*>(m_map->lock(mode, 0, m_count));
    m_locked = true;
}

void HeixelIterator::unlock()
{
    if (!m_locked)
        return;
    // Clearing the flag makes a later call, such as the destructor's after an early unlock, do
    // nothing.
    m_locked = false;
    m_map->unlock();
}

float* HeixelIterator::heixelAddress(std::int32_t x, std::int32_t y) const
{
    return m_begin + std::size_t(y) * std::size_t(m_map->getWidth()) + std::size_t(x);
}

void HeixelIterator::place(std::int32_t x, std::int32_t y, float* end)
{
    m_x = x;
    m_y = y;
    Base::operator=(Base(heixelAddress(x, y), end, sizeof(float)));
}

HeixelIterator& HeixelIterator::operator++()
{
    advance(1);
    if (++m_x == m_map->getWidth()) {
        m_x = 0;
        ++m_y;
    }
    return *this;
}

void HeixelIterator::setHeight(float height)
{
    *getPosition() = height;
    // The rectangle is half open and starts inverted, so the first write sets all four sides:
    // writing only (3, 2) gives columns 3 to 4 and rows 2 to 3, reported as (3, 2, 3, 2).
    m_dirtyX0 = std::min(m_dirtyX0, m_x);
    m_dirtyY0 = std::min(m_dirtyY0, m_y);
    m_dirtyX1 = std::max(m_dirtyX1, m_x + 1);
    m_dirtyY1 = std::max(m_dirtyY1, m_y + 1);
}

quarn::math::Vector HeixelIterator::normal() const
{
    const std::int32_t width = m_map->getWidth();
    if (m_x <= 0 || m_y <= 0 || m_x >= width - 1 || m_y >= m_map->getHeight() - 1)
        return quarn::math::Vector(0.0f, 1.0f, 0.0f, 1.0f);
    const float* at = getPosition();
    auto h = [&](int dx, int dy) { return at[std::ptrdiff_t(dy) * width + dx]; };
    // The direct neighbours weigh twice as much as the diagonal ones. Heights rising by 1 per
    // column give gx = -8 and gz = 0, which matches the fixed 8 of the y part and so a 45 degree
    // tilt.
    const float gx = 2 * h(-1, 0) + h(-1, 1) + h(-1, -1) - h(1, -1) - 2 * h(1, 0) - h(1, 1);
    const float gz = 2 * h(0, -1) + h(1, -1) + h(-1, -1) - h(-1, 1) - 2 * h(0, 1) - h(1, 1);
    const float length = std::sqrt(gx * gx + gz * gz + 64.0f);
    return quarn::math::Vector(gx / length, 8.0f / length, gz / length, 1.0f);
}

} // namespace quarn::graphics
