#include "quarn/math/tangentframe.h"

#include <cmath>

#include "quarn/math/matrix.h"

namespace quarn::math {

namespace {

// T and B of the triangle, or false when the texture mapping is degenerate.
bool tangentAndBitangent(const Vector& e1, const Vector& e2, float s0, float t0, float s1, float t1, float s2,
                         float t2, Vector& t, Vector& b)
{
    const float ds1 = s1 - s0;
    const float dt1 = t1 - t0;
    const float ds2 = s2 - s0;
    const float dt2 = t2 - t0;
    const float det = ds1 * dt2 - ds2 * dt1;
    if (std::fabs(det) < 1e-4f)
        return false;
    t = Vector((e1.x * dt2 - e2.x * dt1) / det, (e1.y * dt2 - e2.y * dt1) / det, (e1.z * dt2 - e2.z * dt1) / det);
    b = Vector((e2.x * ds1 - e1.x * ds2) / det, (e2.y * ds1 - e1.y * ds2) / det, (e2.z * ds1 - e1.z * ds2) / det);
    return true;
}

// Row i of m as a direction. The rows of the inverse of the matrix with
// columns T, B, N form the dual basis: row 0 is perpendicular to B and N, and
// for an orthonormal frame the rows are T, B and N themselves.
Vector row(const Matrix& m, int i) { return Vector(m(i, 0), m(i, 1), m(i, 2)); }

} // namespace

bool calculateTangentFrame(const Vector& edge1, const Vector& edge2, float s0, float t0, float s1, float t1,
                           float s2, float t2, Vector& tangent, Vector& bitangent, Vector& normal)
{
    Vector t;
    Vector b;
    if (!tangentAndBitangent(edge1, edge2, s0, t0, s1, t1, s2, t2, t, b)) {
        tangent = Vector::AXIS_X;
        bitangent = Vector::AXIS_Y;
        normal = Vector::AXIS_Z;
        return false;
    }
    const Matrix m = Matrix(t, b, t.cross(b), Vector::ZERO).inverse();
    tangent = row(m, 0).normalized();
    bitangent = row(m, 1).normalized();
    normal = row(m, 2).normalized();
    return true;
}

bool calculateTangentFrameWithNormal(const Vector& edge1, const Vector& edge2, float s0, float t0, float s1,
                                     float t1, float s2, float t2, const Vector& normal, Vector& tangent,
                                     Vector& bitangent)
{
    Vector t;
    Vector b;
    if (!tangentAndBitangent(edge1, edge2, s0, t0, s1, t1, s2, t2, t, b)) {
        tangent = Vector::AXIS_X;
        bitangent = Vector::AXIS_Y;
        return false;
    }
    const Matrix m = Matrix(t, b, normal, Vector::ZERO).inverse();
    tangent = row(m, 0).normalized();
    tangent = (tangent - normal * tangent.dot(normal)).normalized();
    bitangent = normal.cross(tangent).normalized();
    return true;
}

} // namespace quarn::math
