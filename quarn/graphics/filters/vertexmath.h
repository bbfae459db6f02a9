/*
 * Gives vertex filters the steps for working on raw vertex bytes: check that a format has an
 * attribute as floats, copy three floats out, apply a column-major matrix, and copy the result
 * back. Call hasFloats first, because read3 and write3 check neither the type nor the size of what
 * they touch.
 */
#pragma once

#include <cstdint>
#include <cstring>

#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

// Small helpers the vertex filters share.
namespace quarn::graphics::filters::detail {

// Exact comparison of all sixteen values, so a NaN never counts as equal.
inline bool isIdentity(const quarn::math::Matrix& m)
{
    for (int i = 0; i < 16; ++i)
        if (!(m.elements[i] == quarn::math::Matrix::IDENTITY.elements[i]))
            return false;
    return true;
}

// Adds the translation in elements 12 to 14 and ignores the bottom row, so nothing is divided by
// w. An identity matrix with e[12] = 5 takes x = 2 to 7.
inline quarn::math::Vector point(const quarn::math::Matrix& m, const quarn::math::Vector& p)
{
    const float* e = m.elements;
    return quarn::math::Vector(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                               e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
}

// Leaves out elements 12 to 14, since a translation must not shift a normal.
inline quarn::math::Vector direction(const quarn::math::Matrix& m, const quarn::math::Vector& d)
{
    const float* e = m.elements;
    return quarn::math::Vector(e[0] * d.x + e[4] * d.y + e[8] * d.z, e[1] * d.x + e[5] * d.y + e[9] * d.z,
                               e[2] * d.x + e[6] * d.y + e[10] * d.z);
}

inline quarn::math::Vector read3(const std::uint8_t* bytes)
{
    float v[3];
    // Copied bytewise because an attribute need not be aligned for float.
    std::memcpy(v, bytes, sizeof v);
    return quarn::math::Vector(v[0], v[1], v[2]);
}

inline void write3(std::uint8_t* bytes, const quarn::math::Vector& value)
{
    const float v[3] = {value.x, value.y, value.z};
    std::memcpy(bytes, v, sizeof v);
}

// Whether the format has the attribute as at least that many floats.
inline bool hasFloats(const VertexFormat& format, quarn::core::Identifier identifier, int count)
{
    const VertexAttribute* attribute = format.findAttribute(identifier);
    return attribute && attribute->getType() == VertexAttribute::TYPE_FLOAT && attribute->getSize() >= count;
}

} // namespace quarn::graphics::filters::detail
