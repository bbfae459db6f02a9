#pragma once

#include <array>
#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {
class Material;
}

namespace quarn::visuals::geometry {

// One declared vertex attribute of a mesh builder: the caller's values (not
// copied; they must live until the build is done), how many there are, the
// floats per value and the bytes between values.
struct AttributeSource
{
    const float* values = nullptr;
    std::uint32_t count = 0;
    std::uint32_t components = 0;
    std::uint32_t stride = 0;
    quarn::core::Identifier identifier;

    bool hasValues() const { return values != nullptr && count != 0; }
    const float* value(std::uint32_t index) const
    {
        return reinterpret_cast<const float*>(reinterpret_cast<const std::uint8_t*>(values) + std::size_t(index) * stride);
    }
};

// One corner of a polygon: a value index per declared attribute, in
// declaration order (a missing entry reads as 0), and whether it lies on a
// hard edge, where normal generation gives no smooth normal.
struct FaceCorner
{
    // A growable array of value indices; the usual four or fewer are kept
    // in place, so that a million corners cost no million allocations.
    class ValueIndices
    {
    public:
        ValueIndices() = default;
        ValueIndices(std::initializer_list<std::uint32_t> values)
        {
            for (std::uint32_t value : values)
                push_back(value);
        }
        ValueIndices(const ValueIndices& other) : m_inPlace(other.m_inPlace), m_size(other.m_size)
        {
            if (other.m_more) {
                m_more = new std::uint32_t[m_size - IN_PLACE];
                std::copy(other.m_more, other.m_more + (m_size - IN_PLACE), m_more);
            }
        }
        ValueIndices(ValueIndices&& other) noexcept
            : m_inPlace(other.m_inPlace), m_more(std::exchange(other.m_more, nullptr)),
              m_size(std::exchange(other.m_size, 0))
        {
        }
        ValueIndices& operator=(const ValueIndices& other)
        {
            if (this != &other) {
                ValueIndices copy(other);
                swap(copy);
            }
            return *this;
        }
        ValueIndices& operator=(ValueIndices&& other) noexcept
        {
            ValueIndices taken(std::move(other));
            swap(taken);
            return *this;
        }
        ~ValueIndices() { delete[] m_more; }

        std::size_t size() const { return m_size; }
        std::uint32_t operator[](std::size_t i) const { return i < IN_PLACE ? m_inPlace[i] : m_more[i - IN_PLACE]; }
        std::uint32_t& operator[](std::size_t i) { return i < IN_PLACE ? m_inPlace[i] : m_more[i - IN_PLACE]; }
        void push_back(std::uint32_t value)
        {
            if (m_size < IN_PLACE) {
                m_inPlace[m_size++] = value;
                return;
            }
            grow(m_size + 1, value);
        }
        // New entries take the value.
        void resize(std::size_t size, std::uint32_t value = 0)
        {
            if (size <= IN_PLACE) {
                for (std::size_t i = m_size; i < size; ++i)
                    m_inPlace[i] = value;
                delete[] m_more;
                m_more = nullptr;
                m_size = std::uint32_t(size);
                return;
            }
            grow(size, value);
        }

    private:
        static constexpr std::size_t IN_PLACE = 4;

        void swap(ValueIndices& other) noexcept
        {
            std::swap(m_inPlace, other.m_inPlace);
            std::swap(m_more, other.m_more);
            std::swap(m_size, other.m_size);
        }
        // Entries past the ones in place live in a block of exactly their
        // number; corners rarely have more than four attributes.
        void grow(std::size_t size, std::uint32_t value)
        {
            for (std::size_t i = m_size; i < IN_PLACE; ++i)
                m_inPlace[i] = value;
            std::uint32_t* more = new std::uint32_t[size - IN_PLACE];
            const std::size_t kept = m_size > IN_PLACE ? std::min<std::size_t>(m_size, size) - IN_PLACE : 0;
            std::copy(m_more, m_more + kept, more);
            std::fill(more + kept, more + (size - IN_PLACE), value);
            delete[] m_more;
            m_more = more;
            m_size = std::uint32_t(size);
        }

        std::array<std::uint32_t, IN_PLACE> m_inPlace{};
        std::uint32_t* m_more = nullptr;
        std::uint32_t m_size = 0;
    };

    // The flag may share the indices' last padding bytes.
    [[no_unique_address]]     ValueIndices m_valueIndices;
    bool m_hard = false;

    std::uint32_t valueIndex(std::size_t attribute) const
    {
        return attribute < m_valueIndices.size() ? m_valueIndices[attribute] : 0;
    }
};

using Position = std::array<double, 3>;

// The interior angle at a corner between its edges to two others, in
// radians; NaN when an edge has no length.
double interiorAngle(const Position& corner, const Position& first, const Position& second);
// The cosine (clamped to [-1, 1]) whose arc cosine interiorAngle is.
double interiorCosine(const Position& corner, const Position& first, const Position& second);
// (a - b) x (b - c), in doubles: twice the area along the triangle's normal.
Position triangleCross(const Position& a, const Position& b, const Position& c);

// The corner positions of a polygon whose corner i names the position
// index positionIndex(i): at most three components are read, missing ones
// and indices past the source's values are 0.
template <class PositionIndex>
void gatherCornerPositions(const AttributeSource& positions, std::size_t n, PositionIndex positionIndex,
                           std::vector<Position>& result)
{
    result.resize(n);
    const bool values = positions.hasValues();
    const std::uint32_t components = std::min<std::uint32_t>(positions.components, 3);
    for (std::size_t i = 0; i < n; ++i) {
        Position& out = result[i];
        out = {0.0, 0.0, 0.0};
        const std::uint32_t index = positionIndex(i);
        if (!values || index >= positions.count)
            continue;
        const float* value = positions.value(index);
        if (components == 3) {
            out = {value[0], value[1], value[2]};
            continue;
        }
        for (std::uint32_t c = 0; c < components; ++c)
            out[c] = value[c];
    }
}

// The corner a polygon's fan starts from: the one with the largest interior
// angle, examined from the last corner on, so that of equal angles the one
// met first in that order wins. 0 for fewer than three corners.
std::size_t fanApex(const std::vector<Position>& positions);

// Marks the corners that repeat an earlier one (the same position index as
// an earlier corner still kept, or the same coordinates as any earlier
// corner) and returns how many do; `repeat` is left untouched when none
// does.
template <class PositionIndex>
std::size_t markRepeatedCorners(std::size_t n, PositionIndex positionIndex, const std::vector<Position>& p,
                                std::vector<bool>& repeat)
{
    // Most faces repeat nothing: tell so without keeping any flags.
    bool any = false;
    for (std::size_t i = 1; i < n && !any; ++i)
        for (std::size_t j = 0; j < i && !any; ++j)
            any = positionIndex(j) == positionIndex(i) || p[j] == p[i];
    if (!any)
        return 0;
    repeat.assign(n, false);
    std::size_t repeats = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint32_t index = positionIndex(i);
        for (std::size_t j = 0; j < i && !repeat[i]; ++j)
            repeat[i] = (!repeat[j] && positionIndex(j) == index) || p[j] == p[i];
        repeats += repeat[i] ? 1 : 0;
    }
    return repeats;
}

struct FanTriangle;

// Appends the triangles (corner 0, corner k, corner k + 1) of the polygon
// that are not degenerate and not smaller than the minimum area; true when
// none was dropped.
bool cutFan(const std::vector<Position>& positions, double minimumArea, std::vector<FanTriangle>& triangles);

// A triangle cut from a face, with its unit normal (w = 1) and area.
struct FaceTriangle
{
    std::array<FaceCorner, 3> m_corners;
    quarn::math::Vector m_normal;
    quarn::graphics::Material* m_key = nullptr;
    double m_area = 0.0;
};

// A triangle of a face's fan, (corner 0, corner k, corner k + 1) of the
// face's corners after triangulate has put the fan apex first.
struct FanTriangle
{
    std::uint32_t m_k = 0;
    quarn::math::Vector m_normal;
    double m_area = 0.0;
};

// One polygon, its corners in order, grouped by its sub-mesh key.
class Face
{
public:
    // The corner positions from the position source (the first attribute);
    // at most three components are read, missing ones and indices past the
    // source's values are 0.
    std::vector<Position> gatherPositions(const AttributeSource& positions) const;
    void gatherPositions(const AttributeSource& positions, std::vector<Position>& out) const;
    // Rotates the corners (and the positions alike) so that the corner with
    // the largest interior angle comes first.
    void chooseFanApex(std::vector<Position>& positions);
    // Appends the fan triangles of the face that are not degenerate and not
    // smaller than the minimum area; true when none was dropped.
    bool triangulate(const AttributeSource& positions, double minimumArea, std::vector<FaceTriangle>& triangles);
    // The same triangles, named by their place in the fan rather than copied.
    bool triangulate(const AttributeSource& positions, double minimumArea, std::vector<FanTriangle>& triangles);
    // Removes repeated corners (same position index or same coordinates as
    // an earlier corner); false when the face must be discarded.
    bool validate(const AttributeSource& positions, double minimumArea);

    quarn::graphics::Material* m_key = nullptr;
    std::vector<FaceCorner> m_corners;
};

} // namespace quarn::visuals::geometry
