#pragma once

#include "quarn/math/axisalignedbox.h"
#include "quarn/math/matrix.h"
#include "quarn/math/plane.h"
#include "quarn/math/ray.h"
#include "quarn/math/vector.h"

namespace quarn::math {

// The six clip planes of a view and projection, normals pointing inwards.
class Frustum
{
public:
    enum PlaneIndex
    {
        PLANE_NEAR = 0,
        PLANE_FAR,
        PLANE_LEFT,
        PLANE_RIGHT,
        PLANE_TOP,
        PLANE_BOTTOM,
        PLANE_COUNT
    };

    enum Classification
    {
        CLASSIFICATION_OUTSIDE = 0,
        CLASSIFICATION_INSIDE = 1,
        CLASSIFICATION_INTERSECTING = 2
    };

    Frustum();
    Frustum(const Frustum& other) = default;
    Frustum(const Matrix& viewMatrix, const Matrix& projectionMatrix);
    Frustum& operator=(const Frustum& other) = default;

    const Plane& getPlane(int index) const { return m_planes[index]; }
    const Matrix& getViewMatrix() const { return m_viewMatrix; }
    const Matrix& getProjectionMatrix() const { return m_projectionMatrix; }

    Classification classifySphere(const Vector& centre, float radius) const;
    Classification classifyBox(const Vector& minimum, const Vector& maximum) const;
    AxisAlignedBox boundingBox() const;

    // (x, y) in 0…1 from the top left, z and w the undivided clip values;
    // the first matrix is applied first (model, view, projection).
    static Vector screenProjection(const Vector& point, const Matrix& first, const Matrix& second,
                                   const Matrix& third);
    static Vector viewportProjection(const Vector& point, const Matrix& first, const Matrix& second,
                                     const Matrix& third, int width, int height);
    // The ray through pixel (x, y) from the near to the far plane; first is the
    // view, second the projection.
    static Ray constructPickingRay(float x, float y, const Matrix& first, const Matrix& second, int width,
                                   int height);

private:
    Plane m_planes[PLANE_COUNT];
    Matrix m_viewMatrix;
    Matrix m_projectionMatrix;
    // Copied along with the frustum so that its stored form keeps its size;
    // no frustum operation reads them.
    [[maybe_unused]] float m_reserved[5] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace quarn::math
