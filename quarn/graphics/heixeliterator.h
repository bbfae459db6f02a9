#pragma once

#include <cstdint>
#include <limits>

#include "quarn/core/memory/iteratort.h"
#include "quarn/graphics/heightmap.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {

// Walks the heights of a height map row by row and knows the heixel it
// stands on. Heights written through it gather into a dirty rectangle that
// goes to the map's heightsChanged when the iterator goes away, so a
// partial edit repaints only what it touched.
//
// The iterator ends only a lock it holds itself: after unlock() it keeps
// its place, and a later lock of the map by someone else stays theirs.
class HeixelIterator : public quarn::core::IteratorT<HeightMap, float>
{
    using Base = quarn::core::IteratorT<HeightMap, float>;

public:
    HeixelIterator() = default;
    // Locks the whole map for reading and writing.
    explicit HeixelIterator(HeightMap& map);
    // Locks the map again for reading. A source without a position, or a
    // map locked for writing, gives a copy without a position.
    HeixelIterator(const HeixelIterator& other);
    HeixelIterator& operator=(const HeixelIterator&) = delete;
    // Reports the dirty rectangle, then ends the lock the iterator holds.
    ~HeixelIterator();

    HeixelIterator& operator++();
    // Steps must keep the column and row in step with the position.
    HeixelIterator& operator+=(std::uint32_t) = delete;

    float operator*() const { return *getPosition(); }
    // Writes the current height and marks its heixel changed.
    void setHeight(float height);
    // The surface normal from the eight neighbours; (0, 1, 0) on the border
    // of the map.
    quarn::math::Vector normal() const;

    // Ends the iterator's lock early; its position stays readable.
    void unlock();

    HeightMap* getMap() const { return m_map; }
    std::int32_t getX() const { return m_x; }
    std::int32_t getY() const { return m_y; }
    bool isLocked() const { return m_locked; }

protected:
    // Moves to heixel (x, y); the walk ends at `end`.
    void place(std::int32_t x, std::int32_t y, float* end);
    // The float of heixel (x, y) in the locked map.
    float* heixelAddress(std::int32_t x, std::int32_t y) const;
    void lockMap(int mode);
    void advance(std::uint32_t floats) { Base::operator+=(floats); }

    std::int32_t m_x = 0;
    std::int32_t m_y = 0;

private:
    HeightMap* m_map = nullptr;
    float* m_begin = nullptr;
    std::uint32_t m_count = 0;
    bool m_locked = false;
    // Changed heixels: columns dirtyX0..dirtyX1-1, rows dirtyY0..dirtyY1-1.
    std::int32_t m_dirtyX0 = std::numeric_limits<std::int32_t>::max();
    std::int32_t m_dirtyY0 = std::numeric_limits<std::int32_t>::max();
    std::int32_t m_dirtyX1 = 0;
    std::int32_t m_dirtyY1 = 0;
};

} // namespace quarn::graphics
