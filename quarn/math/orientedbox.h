#pragma once

#include <iosfwd>

#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

namespace quarn::math {

// The local box ±halfLengths placed by transform: centre in column 3, axes
// in columns 0 to 2.
struct OrientedBox
{
    Matrix transform;
    Vector halfLengths{0.0f, 0.0f, 0.0f, 1.0f};

    OrientedBox() = default;
    OrientedBox(const OrientedBox& other) = default;
    // Covers exactly the box minimum–maximum moved by transform.
    OrientedBox(const Vector& minimum, const Vector& maximum, const Matrix& transform);
    OrientedBox& operator=(const OrientedBox& other) = default;

    // Separating-axis test on the fifteen axes of the two boxes.
    static bool intersects(const OrientedBox& a, const OrientedBox& b);
};

// The first twelve stored elements of transform, then the half lengths; the
// translation column is not part of the text.
std::ostream& operator<<(std::ostream& os, const OrientedBox& box);
std::istream& operator>>(std::istream& is, OrientedBox& box);

} // namespace quarn::math
