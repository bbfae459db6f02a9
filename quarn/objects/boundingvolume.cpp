/*
 * Grows a bounding sphere or box in place until it also holds a second one, which is left
 * unchanged.
 */
#include "quarn/objects/boundingvolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::objects {

using quarn::math::Vector;

void mergeBoundingSpheres(Vector& center, float& radius, const Vector& otherCenter, float otherRadius)
{
    const Vector d = center - otherCenter;
    // Squaring a huge distance overflows; such spheres are simply far apart.
    const float largest = std::numeric_limits<float>::max();
    const float limit = std::sqrt(largest);
    float squared = d.lengthsq();
    if (std::fabs(d.x) >= limit || std::fabs(d.y) >= limit || std::fabs(d.z) >= limit)
        squared = largest;
    const float difference = radius - otherRadius;
    // True when neither sphere contains the other. The strict test also means the distance is
    // above 0, so the division is defined.
    if (squared > difference * difference) {
        const float distance = std::sqrt(squared);
        // Centre of the span over both spheres: radius 3 at 10 and the other with radius 1 at 0
        // span -1 to 13, giving centre 6 and radius 7.
        const Vector merged = otherCenter + d * ((distance + radius - otherRadius) / (2.0f * distance));
        center.x = merged.x;
        center.y = merged.y;
        center.z = merged.z;
        radius = (distance + radius + otherRadius) * 0.5f;
    } else if (difference < 0.0f) {
        center = otherCenter;
        radius = otherRadius;
    }
}

void mergeBoundingBoxes(Vector& minimum, Vector& maximum, const Vector& otherMinimum, const Vector& otherMaximum)
{
    // An empty box isn't skipped here: its zeros would pull the origin in, turning 5..6 into 0..6.
    // Callers test isEmptyBox first if that matters.
    minimum.x = std::min(minimum.x, otherMinimum.x);
    minimum.y = std::min(minimum.y, otherMinimum.y);
    minimum.z = std::min(minimum.z, otherMinimum.z);
    maximum.x = std::max(maximum.x, otherMaximum.x);
    maximum.y = std::max(maximum.y, otherMaximum.y);
    maximum.z = std::max(maximum.z, otherMaximum.z);
}

bool isEmptyBox(const Vector& minimum, const Vector& maximum) { return minimum.isZero() && maximum.isZero(); }

} // namespace quarn::objects
