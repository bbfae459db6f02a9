#include "quarn/modules/fx/reflectioncamera.h"

namespace quarn::fx {

using quarn::math::Matrix;

namespace {

const char* const MOVED = "translationAbsolute";
const char* const TURNED = "rotationAbsolute";

float sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

} // namespace

ReflectionCamera::ReflectionCamera(quarn::objects::Camera* viewCamera)
{
    setViewCamera(viewCamera);
}

ReflectionCamera::ReflectionCamera(const ReflectionCamera& other)
    : Camera(other), PropertyListener(), m_reflectionNormal(other.m_reflectionNormal),
      m_reflectionDistance(other.m_reflectionDistance)
{
    setViewCamera(other.m_viewCamera.get());
}

ReflectionCamera::~ReflectionCamera()
{
    setViewCamera(nullptr);
}

ReflectionCamera* ReflectionCamera::clone() const
{
    return new ReflectionCamera(*this);
}

void ReflectionCamera::setViewCamera(quarn::objects::Camera* camera)
{
    if (camera == m_viewCamera.get())
        return;
    if (m_viewCamera) {
        m_viewCamera->removeObserver(MOVED, this);
        m_viewCamera->removeObserver(TURNED, this);
    }
    m_viewCamera = camera;
    if (m_viewCamera) {
        m_viewCamera->addObserver(MOVED, this);
        m_viewCamera->addObserver(TURNED, this);
    }
    markDirty();
}

void ReflectionCamera::setReflectionNormal(const quarn::math::Vector& normal)
{
    if (normal.x == m_reflectionNormal.x && normal.y == m_reflectionNormal.y && normal.z == m_reflectionNormal.z)
        return;
    m_reflectionNormal = normal;
    markDirty();
}

void ReflectionCamera::setReflectionDistance(float distance)
{
    if (distance == m_reflectionDistance)
        return;
    m_reflectionDistance = distance;
    markDirty();
}

void ReflectionCamera::propertyChanged(const std::string&, const quarn::core::Any&, const quarn::core::Any&)
{
    markDirty();
}

void ReflectionCamera::calculateViewMatrix(Matrix& matrix)
{
    if (m_viewCamera)
        matrix = m_viewCamera->viewMatrix();
    else
        Camera::calculateViewMatrix(matrix);
    // V x diag(1, -1, 1, 1): mirror world points in y = 0 first.
    for (int row = 0; row < 4; ++row)
        matrix.elements[4 + row] = -matrix.elements[4 + row];
}

void ReflectionCamera::calculateProjectionMatrix(Matrix& matrix)
{
    Camera::calculateProjectionMatrix(matrix);
    const quarn::math::Vector& n = m_reflectionNormal;
    const float qx = (matrix.elements[8] + sign(n.x)) / matrix.elements[0];
    const float qy = (matrix.elements[9] + sign(n.y)) / matrix.elements[5];
    const float d = n.x * qx - n.y + n.z * qy;
    const float e = 2.0f / d;
    matrix.elements[2] = e * n.x;
    matrix.elements[6] = e * n.y + 1.0f;
    matrix.elements[10] = e * n.z;
    matrix.elements[14] = 1.0f;
}

} // namespace quarn::fx
