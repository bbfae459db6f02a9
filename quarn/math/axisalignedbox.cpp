/*
 * Measures, merges, ray-tests and streams a box given by its two corners. The ray test works out
 * where the ray meets the planes of the faces and lets contains decide which of those points lie
 * on the box, so TOLERANCE affects hits too.
 */
#include "quarn/math/axisalignedbox.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace quarn::math {

// Merging a box into this gives that box back: for a side from 2 to 5, min(NO_HIT, 2) is 2 and
// max(-NO_HIT, 5) is 5.
const AxisAlignedBox AxisAlignedBox::EMPTY(NO_HIT, NO_HIT, NO_HIT, -NO_HIT, -NO_HIT, -NO_HIT);

Vector AxisAlignedBox::size() const { return maximum - minimum; }

float AxisAlignedBox::width() const { return maximum.x - minimum.x; }

float AxisAlignedBox::height() const { return maximum.y - minimum.y; }

float AxisAlignedBox::depth() const { return maximum.z - minimum.z; }

Vector AxisAlignedBox::center() const { return (minimum + maximum) * 0.5f; }

bool AxisAlignedBox::contains(const Vector& p) const
{
    return minimum.x - TOLERANCE < p.x && p.x < maximum.x + TOLERANCE && minimum.y - TOLERANCE < p.y &&
           p.y < maximum.y + TOLERANCE && minimum.z - TOLERANCE < p.z && p.z < maximum.z + TOLERANCE;
}

// Sets t to the nearest hit in front of the origin, in multiples of the direction's length, or to
// NO_HIT. For a box from 0 to 1 on each axis and a ray from (-2, 0.5, 0.5) along (1, 0, 0), the x
// faces give 2 and 3, so t is 2. From inside, the entry face lies behind, so t is that of the exit
// face.
bool AxisAlignedBox::intersects(const Ray& ray, float& t) const
{
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {minimum.x, minimum.y, minimum.z};
    const float high[3] = {maximum.x, maximum.y, maximum.z};
    // All minimum faces first, then all maximum faces.
    float candidates[6];
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] != 0.0f) {
            const float inv = 1.0f / direction[axis];
            candidates[axis] = (low[axis] - origin[axis]) * inv;
            candidates[axis + 3] = (high[axis] - origin[axis]) * inv;
        } else {
            // A ray parallel to these two faces never crosses their planes. The negative value
            // fails the candidate > 0 test below and avoids a division by zero.
            candidates[axis] = -1.0f;
            candidates[axis + 3] = -1.0f;
        }
    }
    t = NO_HIT;
    bool hit = false;
    for (float candidate : candidates) {
        if (candidate > 0.0f && candidate < t && contains(ray.origin + ray.direction * candidate)) {
            t = candidate;
            hit = true;
        }
    }
    return hit;
}

float AxisAlignedBox::intersectsAt(const Ray& ray) const
{
    float t = NO_HIT;
    intersects(ray, t);
    return t;
}

AxisAlignedBox AxisAlignedBox::merge(const AxisAlignedBox& other) const
{
    return AxisAlignedBox(std::min(minimum.x, other.minimum.x), std::min(minimum.y, other.minimum.y),
                          std::min(minimum.z, other.minimum.z), std::max(maximum.x, other.maximum.x),
                          std::max(maximum.y, other.maximum.y), std::max(maximum.z, other.maximum.z));
}

std::ostream& operator<<(std::ostream& os, const AxisAlignedBox& box)
{
    return os << box.minimum << " -> " << box.maximum;
}

std::istream& operator>>(std::istream& is, AxisAlignedBox& box)
{
    is >> box.minimum;
    // Skips the four characters of " -> " that operator<< writes, without checking what they are.
    is.ignore(4);
    return is >> box.maximum;
}

} // namespace quarn::math
