#pragma once

#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

namespace quarn::math {

// Half line origin + t·direction; the direction is kept as given, not normalised.
struct Ray
{
    Vector origin;
    Vector direction;

    Ray() = default;
    Ray(const Ray& other) = default;
    Ray(const Vector& origin, const Vector& direction) : origin(origin), direction(direction) {}
    Ray& operator=(const Ray& other) = default;

    // The ray in the local space of m; the direction keeps its length, so ray
    // parameters mean the same on both sides.
    Ray transformToLocal(const Matrix& m) const;
};

} // namespace quarn::math
