#pragma once

#include <iosfwd>

#include "quarn/math/ray.h"
#include "quarn/math/vector.h"

namespace quarn::math {

struct AxisAlignedBox
{
    Vector minimum;
    Vector maximum;

    AxisAlignedBox() = default;
    AxisAlignedBox(const AxisAlignedBox& other) = default;
    AxisAlignedBox(float minimumX, float minimumY, float minimumZ, float maximumX, float maximumY,
                   float maximumZ)
        : minimum(minimumX, minimumY, minimumZ), maximum(maximumX, maximumY, maximumZ)
    {
    }
    AxisAlignedBox(const Vector& minimum, const Vector& maximum) : minimum(minimum), maximum(maximum) {}
    AxisAlignedBox& operator=(const AxisAlignedBox& other) = default;

    // Inverted extremes: the start of bounding computations, grown by merging.
    static const AxisAlignedBox EMPTY;
    // Ray parameter reported when a ray misses.
    static constexpr float NO_HIT = 3.4028235e38f;
    // Points this close outside a face still count as contained.
    static constexpr float TOLERANCE = 0.001f;

    Vector size() const;
    float width() const;
    float height() const;
    float depth() const;
    Vector center() const;
    bool contains(const Vector& p) const;
    bool intersects(const Ray& ray, float& t) const;
    float intersectsAt(const Ray& ray) const;
    AxisAlignedBox merge(const AxisAlignedBox& other) const;
};

// "minimum -> maximum", each in the Vector text form.
std::ostream& operator<<(std::ostream& os, const AxisAlignedBox& box);
std::istream& operator>>(std::istream& is, AxisAlignedBox& box);

} // namespace quarn::math
