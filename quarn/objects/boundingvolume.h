#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "quarn/math/vector.h"

namespace quarn::objects {

// Inline: a parent bringing its bounds up to date merges every child, and
// the calls cost more than the arithmetic.

// Grows the sphere (center, radius) to hold the other one as well.
inline void mergeBoundingSpheres(quarn::math::Vector& center, float& radius, const quarn::math::Vector& otherCenter,
                                 float otherRadius)
{
    const quarn::math::Vector d = center - otherCenter;
    // Squaring a huge distance overflows; such spheres are simply far apart.
    const float largest = std::numeric_limits<float>::max();
    const float limit = std::sqrt(largest);
    float squared = d.lengthsq();
    if (std::fabs(d.x) >= limit || std::fabs(d.y) >= limit || std::fabs(d.z) >= limit)
        squared = largest;
    const float difference = radius - otherRadius;
    if (squared > difference * difference) {
        const float distance = std::sqrt(squared);
        const quarn::math::Vector merged = otherCenter + d * ((distance + radius - otherRadius) / (2.0f * distance));
        center.x = merged.x;
        center.y = merged.y;
        center.z = merged.z;
        radius = (distance + radius + otherRadius) * 0.5f;
    } else if (difference < 0.0f) {
        center = otherCenter;
        radius = otherRadius;
    }
}

// Grows the box to hold the other box, in x, y and z.
inline void mergeBoundingBoxes(quarn::math::Vector& minimum, quarn::math::Vector& maximum,
                               const quarn::math::Vector& otherMinimum, const quarn::math::Vector& otherMaximum)
{
    minimum.x = std::min(minimum.x, otherMinimum.x);
    minimum.y = std::min(minimum.y, otherMinimum.y);
    minimum.z = std::min(minimum.z, otherMinimum.z);
    maximum.x = std::max(maximum.x, otherMaximum.x);
    maximum.y = std::max(maximum.y, otherMaximum.y);
    maximum.z = std::max(maximum.z, otherMaximum.z);
}

// The empty box has all six coordinates 0.
inline bool isEmptyBox(const quarn::math::Vector& minimum, const quarn::math::Vector& maximum)
{
    return minimum.isZero() && maximum.isZero();
}

} // namespace quarn::objects
