#pragma once

#include <cstdint>

#include "quarn/core/memory/buffert.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {

// A grid of float heights, row by row, one sample per unit of its extent,
// with bilinear sampling and surface normals. The grid repeats in both
// directions.
class HeightMap : public quarn::core::BufferT<unsigned char>
{
public:
    HeightMap();

    // A width or height of 0 becomes the extent plus one (truncated). Every
    // sample becomes 0.
    void create(std::int32_t width, std::int32_t height, float extentX, float extentY);
    // Copies width times height floats.
    void setHeights(const float* heights);

    // Bilinear between the four samples around (x, y); 0 for an empty map.
    float getInterpolatedHeight(float x, float y) const;
    // Heights grow along world y and the map's y along world z.
    quarn::math::Vector getNormal(float x, float y) const;

    float getHeight(std::int32_t column, std::int32_t row) const;
    std::int32_t getWidth() const { return m_width; }
    std::int32_t getHeight() const { return m_height; }
    float getExtentX() const { return m_extentX; }
    float getExtentY() const { return m_extentY; }

protected:
    // An iterator reports the heixels written through it.
    friend class HeixelIterator;

    // The samples of the rectangle changed; a hook for subclasses.
    virtual void heightsChanged(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

private:
    float m_extentX = 0.0f;
    float m_extentY = 0.0f;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

} // namespace quarn::graphics
