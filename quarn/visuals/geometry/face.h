#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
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
        std::size_t size() const { return m_size; }
        std::uint32_t operator[](std::size_t i) const { return i < IN_PLACE ? m_inPlace[i] : m_more[i - IN_PLACE]; }
        std::uint32_t& operator[](std::size_t i) { return i < IN_PLACE ? m_inPlace[i] : m_more[i - IN_PLACE]; }
        void push_back(std::uint32_t value)
        {
            if (m_size < IN_PLACE)
                m_inPlace[m_size] = value;
            else
                m_more.push_back(value);
            ++m_size;
        }
        // New entries take the value.
        void resize(std::size_t size, std::uint32_t value = 0)
        {
            while (m_size < size)
                push_back(value);
            m_size = size;
            m_more.resize(size > IN_PLACE ? size - IN_PLACE : 0);
        }

    private:
        static constexpr std::size_t IN_PLACE = 4;
        std::array<std::uint32_t, IN_PLACE> m_inPlace{};
        std::vector<std::uint32_t> m_more;
        std::size_t m_size = 0;
    };

    ValueIndices m_valueIndices;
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
// (a - b) x (b - c), in doubles: twice the area along the triangle's normal.
Position triangleCross(const Position& a, const Position& b, const Position& c);

// A triangle cut from a face, with its unit normal (w = 1) and area.
struct FaceTriangle
{
    std::array<FaceCorner, 3> m_corners;
    quarn::math::Vector m_normal;
    quarn::graphics::Material* m_key = nullptr;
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
    // Removes repeated corners (same position index or same coordinates as
    // an earlier corner); false when the face must be discarded.
    bool validate(const AttributeSource& positions, double minimumArea);

    quarn::graphics::Material* m_key = nullptr;
    std::vector<FaceCorner> m_corners;
};

} // namespace quarn::visuals::geometry
