/*
 * Keeps a grid of float heights in the inherited lockable buffer and samples it with wrap-around
 * in both directions. create sizes and zeroes the store, and setHeights replaces it whole and then
 * reports the change through heightsChanged. The const readers go through a HeightReader, which
 * holds a read lock while it lives. getNormal builds on getInterpolatedHeight, which brings its
 * columns and rows into the grid with wrap.
 */
#include "quarn/graphics/heightmap.h"

#include <cmath>
#include <cstring>

#include "quarn/graphics/graphicsexception.h"

namespace quarn::graphics {

namespace {

// The % operator keeps the sign of the dividend, so a negative rest is lifted by size: wrap(-1, 4)
// gives -1 + 4 = 3, and wrap(5, 4) gives 1. size must be positive.
std::int32_t wrap(std::int64_t value, std::int32_t size)
{
    const std::int64_t rest = value % size;
    return static_cast<std::int32_t>(rest < 0 ? rest + size : rest);
}

// Reads the store under a read lock for the lifetime of the object.
class HeightReader
{
public:
    explicit HeightReader(const HeightMap& map)
        : m_map(const_cast<HeightMap&>(map)),
          m_heights(static_cast<const float*>(m_map.lock(quarn::core::BufferBase::LOCK_READ, 0, map.getCount())))
    {
    }
    ~HeightReader() { m_map.unlock(); }
    HeightReader(const HeightReader&) = delete;
    HeightReader& operator=(const HeightReader&) = delete;

    float at(std::int32_t column, std::int32_t row) const
    {
        return m_heights[std::size_t(row) * std::size_t(m_map.getWidth()) + std::size_t(column)];
    }

private:
    HeightMap& m_map;
    const float* m_heights;
};

} // namespace

HeightMap::HeightMap() { setElementSize(sizeof(float)); }

void HeightMap::create(std::int32_t width, std::int32_t height, float extentX, float extentY)
{
    // One zero replaces both sizes, even a size that was given. An extent of 255 gives 256
    // samples, one at each end of every unit step.
    if (width == 0 || height == 0) {
        width = static_cast<std::int32_t>(extentX + 1.0f);
        height = static_cast<std::int32_t>(extentY + 1.0f);
    }
    if (width < 0 || height < 0)
        QUARN_THROW(GraphicsException,
                    "Invalid height map size " + std::to_string(width) + "x" + std::to_string(height));
    m_width = width;
    m_height = height;
    m_extentX = extentX;
    m_extentY = extentY;
    setCount(static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
    if (getSizeInBytes() == 0)
        return;
    void* store = lock(LOCK_WRITE, 0, getCount());
    std::memset(store, 0, getSizeInBytes());
    unlock();
}

void HeightMap::setHeights(const float* heights)
{
    if (getSizeInBytes() == 0)
        return;
    void* store = lock(LOCK_WRITE, 0, getCount());
    std::memcpy(store, heights, getSizeInBytes());
    unlock();
    // The corners are inclusive, so a 4 x 3 map reports (0, 0, 3, 2).
    heightsChanged(0, 0, m_width - 1, m_height - 1);
}

float HeightMap::getHeight(std::int32_t column, std::int32_t row) const
{
    if (m_width <= 0 || m_height <= 0)
        return 0.0f;
    const HeightReader reader(*this);
    return reader.at(wrap(column, m_width), wrap(row, m_height));
}

float HeightMap::getInterpolatedHeight(float x, float y) const
{
    // An empty map has nothing to wrap around.
    if (m_width <= 0 || m_height <= 0 || getSizeInBytes() == 0)
        return 0.0f;
    // floor rather than truncation keeps u and v in the range from 0 to 1 for negative positions:
    // x = -0.25 gives fx = -1 and u = 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float u = x - fx;
    const float v = y - fy;
    const std::int64_t column = static_cast<std::int64_t>(fx);
    const std::int64_t row = static_cast<std::int64_t>(fy);
    const std::int32_t x0 = wrap(column, m_width);
    // The neighbour is wrapped on its own, so the last column blends with column 0.
    const std::int32_t x1 = wrap(column + 1, m_width);
    const std::int32_t y0 = wrap(row, m_height);
    const std::int32_t y1 = wrap(row + 1, m_height);
    const HeightReader reader(*this);
    return (1 - u) * (1 - v) * reader.at(x0, y0) + u * (1 - v) * reader.at(x1, y0) + (1 - u) * v * reader.at(x0, y1) +
           u * v * reader.at(x1, y1);
}

quarn::math::Vector HeightMap::getNormal(float x, float y) const
{
    const float h = getInterpolatedHeight(x, y);
    const float hx = getInterpolatedHeight(x + 1.0f, y);
    const float hy = getInterpolatedHeight(x, y + 1.0f);
    // Forward differences over one sample tilt the normal towards the falling side: h = 2, hx = 1
    // and hy = 2 give (1, 1, 0) before normalizing.
    quarn::math::Vector normal(h - hx, 1.0f, h - hy);
    normal.normalize();
    normal.w = 1.0f;
    return normal;
}

void HeightMap::heightsChanged(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

} // namespace quarn::graphics
