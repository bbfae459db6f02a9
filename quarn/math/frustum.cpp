/*
 * Turns a view and a projection matrix into six inward-facing planes and tests spheres and boxes
 * against them. The constructor fills the planes once; classification and boundingBox only read
 * them. The static projection functions do not use the planes: they work from the matrices passed
 * in, and constructPickingRay undoes what viewportProjection does to x and y. Clip z runs from -w
 * at the near plane to w at the far plane throughout.
 */
#include "quarn/math/frustum.h"

#include <algorithm>

namespace quarn::math {

namespace {

Vector row(const Matrix& m, int r) { return Vector(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); }

// Plane of the homogeneous row a ± b, normalised.
Plane clipPlane(const Vector& a, const Vector& b, float sign)
{
    Plane plane(Vector(a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z), a.w + sign * b.w);
    plane.normalize();
    return plane;
}

void extend(AxisAlignedBox& box, const Vector& p)
{
    box.minimum = Vector(std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y), std::min(box.minimum.z, p.z));
    box.maximum = Vector(std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y), std::max(box.maximum.z, p.z));
}

} // namespace

// The planes are not derived from the default matrices here; they keep Plane's own defaults.
Frustum::Frustum() = default;

Frustum::Frustum(const Matrix& viewMatrix, const Matrix& projectionMatrix)
    : m_viewMatrix(viewMatrix), m_projectionMatrix(projectionMatrix)
{
    // This has to be the full product: operator* does not read the fourth rows, and a perspective
    // projection keeps its divisor there.
    const Matrix c = projectionMatrix.multiply(viewMatrix);
    const Vector r0 = row(c, 0);
    const Vector r1 = row(c, 1);
    const Vector r2 = row(c, 2);
    const Vector r3 = row(c, 3);
    // Near is the half-space w + z > 0. With an identity view and an orthogonalMatrix of near 1
    // and far 101, r3 + r2 is (0, 0, -0.02, -0.02), which normalises to normal (0, 0, -1) and
    // distance -1, the plane z = -1.
    m_planes[PLANE_NEAR] = clipPlane(r3, r2, 1.0f);
    m_planes[PLANE_FAR] = clipPlane(r3, r2, -1.0f);
    m_planes[PLANE_LEFT] = clipPlane(r3, r0, 1.0f);
    m_planes[PLANE_RIGHT] = clipPlane(r3, r0, -1.0f);
    m_planes[PLANE_TOP] = clipPlane(r3, r1, -1.0f);
    m_planes[PLANE_BOTTOM] = clipPlane(r3, r1, 1.0f);
}

// One plane is enough to reject, while INSIDE needs all six. With radius 2, a distance of -2 is
// already outside and a distance of exactly 2 still counts as intersecting.
Frustum::Classification Frustum::classifySphere(const Vector& centre, float radius) const
{
    int inside = 0;
    for (const Plane& plane : m_planes) {
        const float d = plane.distanceTo(centre);
        if (d <= -radius)
            return CLASSIFICATION_OUTSIDE;
        if (d > radius)
            ++inside;
    }
    return inside == PLANE_COUNT ? CLASSIFICATION_INSIDE : CLASSIFICATION_INTERSECTING;
}

// A corner lying on a plane does not count as in front of it. INTERSECTING only means that no
// single plane rejects all eight corners, so a box near a frustum edge can get it without
// overlapping.
Frustum::Classification Frustum::classifyBox(const Vector& minimum, const Vector& maximum) const
{
    const Vector corners[8] = {
        Vector(minimum.x, minimum.y, minimum.z), Vector(maximum.x, minimum.y, minimum.z),
        Vector(minimum.x, maximum.y, minimum.z), Vector(maximum.x, maximum.y, minimum.z),
        Vector(minimum.x, minimum.y, maximum.z), Vector(maximum.x, minimum.y, maximum.z),
        Vector(minimum.x, maximum.y, maximum.z), Vector(maximum.x, maximum.y, maximum.z)};
    int inside = 0;
    for (const Plane& plane : m_planes) {
        int positive = 0;
        for (const Vector& corner : corners)
            if (plane.distanceTo(corner) > 0.0f)
                ++positive;
        if (positive == 0)
            return CLASSIFICATION_OUTSIDE;
        if (positive == 8)
            ++inside;
    }
    return inside == PLANE_COUNT ? CLASSIFICATION_INSIDE : CLASSIFICATION_INTERSECTING;
}

AxisAlignedBox Frustum::boundingBox() const
{
    AxisAlignedBox box = AxisAlignedBox::EMPTY;
    for (int a : {PLANE_NEAR, PLANE_FAR})
        for (int b : {PLANE_LEFT, PLANE_RIGHT})
            for (int c : {PLANE_TOP, PLANE_BOTTOM}) {
                Vector corner;
                Plane::intersectPlanes(m_planes[a], m_planes[b], m_planes[c], corner);
                extend(box, corner);
            }
    return box;
}

Vector Frustum::screenProjection(const Vector& point, const Matrix& first, const Matrix& second,
                                 const Matrix& third)
{
    const Matrix m = third.multiply(second).multiply(first);
    const Vector h = m.multiply44(point);
    // Clip y points up and screen y down, hence the flip: clip (1, 1, z, 2) gives x = 0.75 and y =
    // 0.25.
    return Vector((h.x / h.w + 1.0f) / 2.0f, (1.0f - h.y / h.w) / 2.0f, h.z, h.w);
}

Vector Frustum::viewportProjection(const Vector& point, const Matrix& first, const Matrix& second,
                                   const Matrix& third, int width, int height)
{
    Vector p = screenProjection(point, first, second, third);
    p.x *= static_cast<float>(width);
    p.y *= static_cast<float>(height);
    return p;
}

Ray Frustum::constructPickingRay(float x, float y, const Matrix& first, const Matrix& second, int width,
                                 int height)
{
    // Pixel (600, 150) of 800 × 600 becomes (0.5, 0.5), the reverse of the mapping in
    // screenProjection.
    const float ndcX = 2.0f * x / static_cast<float>(width) - 1.0f;
    const float ndcY = 1.0f - 2.0f * y / static_cast<float>(height);
    Matrix t = second.multiply(first);
    t.invert();
    Vector nearPoint = t.multiply44(Vector(ndcX, ndcY, -1.0f, 1.0f));
    const float nearW = nearPoint.w;
    nearPoint = Vector(nearPoint.x / nearW, nearPoint.y / nearW, nearPoint.z / nearW);
    Vector farPoint = t.multiply44(Vector(ndcX, ndcY, 1.0f, 1.0f));
    const float farW = farPoint.w;
    if (farW != 0.0f)
        farPoint = Vector(farPoint.x / farW, farPoint.y / farW, farPoint.z / farW);
    Ray ray(nearPoint, (farPoint - nearPoint).normalized());
    // The w slots carry the unprojection divisors, not 1 and 0, so passing these vectors to
    // multiply44 would scale the translation by them.
    ray.origin.w = nearW;
    ray.direction.w = farW;
    return ray;
}

} // namespace quarn::math
