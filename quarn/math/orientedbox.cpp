/*
 * Builds oriented boxes, tests two of them for overlap and reads and writes them as text. The
 * constructor folds the box centre into the transform, so the other code can treat column 3 as the
 * centre and the half lengths as symmetric extents. The overlap test works in the frame of the
 * first box and stops at the first axis that separates the two.
 */
#include "quarn/math/orientedbox.h"

#include <cmath>
#include <istream>
#include <ostream>

namespace quarn::math {

OrientedBox::OrientedBox(const Vector& minimum, const Vector& maximum, const Matrix& transform)
    : transform(transform), halfLengths((maximum - minimum) * 0.5f)
{
    // multiply333 leaves out the translation because the copied transform already holds it. For
    // the box (0, 0, 0)–(2, 2, 2) translated by (5, 0, 0), the centre becomes (6, 1, 1) with half
    // lengths of 1.
    const Vector offset = transform.multiply333((minimum + maximum) * 0.5f);
    this->transform(0, 3) += offset.x;
    this->transform(1, 3) += offset.y;
    this->transform(2, 3) += offset.z;
}

// Expects unit-length, perpendicular axes, since the half lengths are used as distances along
// them. Touching boxes count as intersecting, as only a strictly larger distance separates.
bool OrientedBox::intersects(const OrientedBox& a, const OrientedBox& b)
{
    const Vector offset = b.transform.translationVector() - a.transform.translationVector();
    // Compares bounding spheres first, which rejects distant pairs cheaply.
    if (offset.length() > a.halfLengths.length() + b.halfLengths.length())
        return false;

    const Vector axesA[3] = {a.transform.rightVector(), a.transform.upVector(), a.transform.directionVector()};
    const Vector axesB[3] = {b.transform.rightVector(), b.transform.upVector(), b.transform.directionVector()};
    const float ea[3] = {a.halfLengths.x, a.halfLengths.y, a.halfLengths.z};
    const float eb[3] = {b.halfLengths.x, b.halfLengths.y, b.halfLengths.z};

    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Element (i, j) is the component of B's axis j along A's axis i.
            r[i][j] = axesA[i].dot(axesB[j]);
            absR[i][j] = std::fabs(r[i][j]);
        }
    const float t[3] = {offset.dot(axesA[0]), offset.dot(axesA[1]), offset.dot(axesA[2])};

    // A's axes: A reaches ea[i], and rb is how far B reaches along the same axis.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    // B's axes, with the offset converted from A's frame through r.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(distance) > ra + eb[j])
            return false;
    }
    // Axis A_i × B_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The cross product is not normalised, but both sides scale alike. For exactly
            // parallel axes both sides are 0, so the axis rejects nothing.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(distance) > ra + rb)
                return false;
        }
    }
    return true;
}

std::ostream& operator<<(std::ostream& os, const OrientedBox& box)
{
    for (int i = 0; i < 12; ++i)
        os << box.transform.elements[i] << " ";
    return os << box.halfLengths;
}

std::istream& operator>>(std::istream& is, OrientedBox& box)
{
    // The box keeps the translation it had before the read.
    for (int i = 0; i < 12; ++i)
        is >> box.transform.elements[i];
    return is >> box.halfLengths;
}

} // namespace quarn::math
