/*
 * Turns a node's transform and a few lens parameters into cached view and projection matrices.
 * Reads of the view or the direction ask viewNeedsUpdate and, if required, run calculateMatrix,
 * which rebuilds the local matrix, aims at the target if there is one and derives view and
 * direction together. The projection has a dirty flag of its own, raised by the parameter setters
 * and cleared on the next projection read. Moving, orbiting and aiming change only the node's
 * translation or rotation, and the matrices follow when next read.
 */
#include "quarn/objects/camera.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "quarn/math/quaternion.h"
#include "quarn/objects/visitor.h"

namespace quarn::objects {

using quarn::math::Frustum;
using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;

const float Camera::DEFAULT_FOV = std::bit_cast<float>(0x3F860A90u);

namespace {

bool transformStale(std::uint32_t flags) { return (flags & (Node::DIRTY_MATRIX | Node::DIRTY_MATRIX_ABSOLUTE)) != 0; }

// Compares by value, so a matrix holding a NaN never equals its own copy and the view would be
// rebuilt on every read.
bool sameMatrix(const Matrix& a, const Matrix& b) { return std::equal(a.elements, a.elements + 16, b.elements); }

// The ordinary right-handed rotation of v by the angle about the unit axis.
Vector rotateAbout(const Vector& v, const Vector& axis, float angle)
{
    const float c = static_cast<float>(std::cos(double(angle)));
    const float s = static_cast<float>(std::sin(double(angle)));
    return v * c + axis.cross(v) * s + axis * (axis.dot(v) * (1.0f - c));
}

} // namespace

// Both caches start out stale, so the first read of each one builds it.
Camera::Camera() { m_dirtyFlags |= DIRTY_MATRIX | DIRTY_PROJECTION; }

Camera::Camera(const Camera& other)
    : Node(other), m_target(other.m_target), m_viewMatrix(other.m_viewMatrix),
      m_projectionMatrix(other.m_projectionMatrix), m_fov(other.m_fov), m_nearPlane(other.m_nearPlane),
      m_farPlane(other.m_farPlane), m_direction(other.m_direction), m_parallel(other.m_parallel),
      m_width(other.m_width), m_height(other.m_height), m_viewSource(other.m_viewSource)
{
}

Camera::~Camera() = default;

void Camera::accept(Visitor& visitor, int code) { visitor.visitCamera(this, code); }

Camera* Camera::clone() const { return new Camera(*this); }

void Camera::calculateMatrix(Matrix& out)
{
    Node::calculateMatrix(out);
    if (Node* target = m_target.get()) {
        lookAt(target->translationAbsolute(), Vector(0.0f, 1.0f, 0.0f));
        // lookAt may just have replaced the rotation, so the matrix built above can be out of date
        // and is made again.
        Node::calculateMatrix(out);
    }
    calculateViewMatrix(m_viewMatrix);
}

void Camera::calculateViewMatrix(Matrix& out)
{
    const Matrix& a = matrixAbsolute();
    // Kept for the comparison in viewNeedsUpdate, so it has to be the same matrix that the view
    // below is made from.
    m_viewSource = a;
    const Vector z = a.directionVector();
    // The view runs along negative Z, hence the sign. Dividing by the length takes out scale: a Z
    // axis of (0, 0, 2) gives (0, 0, -1).
    m_direction = z * (-1.0f / z.length());
    m_direction.w = 1.0f;
    // Axis-normalised inverse: scale in the camera's transform never
    // reaches the view.
    out = Matrix::orthonormalInverse(a);
}

void Camera::calculateProjectionMatrix(Matrix& out)
{
    out = Matrix::ZERO;
    const float n = m_nearPlane;
    const float f = m_farPlane;
    // The volume is centred, so elements 12 and 13 come out as zero and element 0 is 2 / width,
    // 0.5 for a width of 4. Near and far must differ, and width and height must not be zero, since
    // all of them end up in divisors.
    if (m_parallel) {
        const float r = m_width * 0.5f, l = -r;
        const float t = m_height * 0.5f, b = -t;
        out.elements[0] = 2.0f / (r - l);
        out.elements[5] = 2.0f / (t - b);
        out.elements[10] = -2.0f / (f - n);
        out.elements[12] = -(r + l) / (r - l);
        out.elements[13] = -(t + b) / (t - b);
        out.elements[14] = -(f + n) / (f - n);
        out.elements[15] = 1.0f;
    } else {
        const float c = static_cast<float>(1.0 / std::tan(double(m_fov * 0.5f)));
        out.elements[5] = c;
        out.elements[0] = c / (m_width / m_height);
        // With element 14 this maps the near plane to -1 and the far plane to 1 after the divide
        // by w, which element 11 sets to -z.
        out.elements[10] = (n + f) / (n - f);
        out.elements[11] = -1.0f;
        out.elements[14] = 2.0f * n * f / (n - f);
    }
}

bool Camera::viewNeedsUpdate()
{
    // A target forces a rebuild on every read, because its movement raises no flag that is looked
    // at here.
    return transformStale(m_dirtyFlags) || m_target.get() || !sameMatrix(matrixAbsolute(), m_viewSource);
}

const Matrix& Camera::viewMatrix()
{
    if (viewNeedsUpdate())
        calculateMatrix(m_matrix);
    return m_viewMatrix;
}

const Vector& Camera::direction()
{
    if (viewNeedsUpdate())
        calculateMatrix(m_matrix);
    return m_direction;
}

const Matrix& Camera::projectionMatrix()
{
    if (m_dirtyFlags & DIRTY_PROJECTION) {
        calculateProjectionMatrix(m_projectionMatrix);
        // Clears this one bit only; the transform bits share the same word and must survive for
        // viewNeedsUpdate.
        m_dirtyFlags &= ~std::uint32_t(DIRTY_PROJECTION);
    }
    return m_projectionMatrix;
}

Vector Camera::right()
{
    const Matrix& m = matrix();
    // The first column as it stands, not normalised, so any scale in the matrix shows in the
    // length.
    return Vector(m.elements[0], m.elements[1], m.elements[2], 1.0f);
}

Vector Camera::up()
{
    const Matrix& m = matrix();
    return Vector(m.elements[4], m.elements[5], m.elements[6], 1.0f);
}

Frustum Camera::getFrustum()
{
    const Matrix& projection = projectionMatrix();
    return Frustum(viewMatrix(), projection);
}

void Camera::lookAt(const Vector& point, const Vector& upVector)
{
    const Vector eye = translationAbsolute();
    // Closer than about 0.003 units there is no reliable direction to aim along, so the rotation
    // is left alone.
    if ((point - eye).lengthsq() <= 0.00001f)
        return;
    Matrix m = Matrix::lookAtMatrix(eye, point, upVector);
    m.invert3x3();
    const Quaternion q = Quaternion::quaternionFromRotationMatrix(m);
    setRotationXYZW(q.x, q.y, q.z, q.w);
}

void Camera::move(const Vector& offset)
{
    // All three axes are read before the translation changes. Offset z runs along the viewing
    // direction: (0, 0, 2) takes an unrotated camera 2 units towards negative Z.
    const Vector r = right();
    const Vector u = up();
    const Vector& d = direction();
    const Vector t = r * offset.x + u * offset.y + d * offset.z + getTranslation();
    setTranslationXYZ(t.x, t.y, t.z);
}

void Camera::rotate(const Vector& angles)
{
    // Here angles.y turns about X and angles.x about Y. The order of the three products matters,
    // and with a target set the next matrix read aims the camera again.
    multiplyRotation(Quaternion(Vector::AXIS_X, angles.y));
    multiplyRotation(Quaternion(Vector::AXIS_Y, angles.x));
    multiplyRotation(Quaternion(Vector::AXIS_Z, angles.z));
}

void Camera::observe(Node* node)
{
    if (!node)
        return;
    Vector center;
    const float radius = node->getBoundingSphere(center);
    // Starts in front of the sphere on the +Z side: centre z 0, near plane 1 and radius 2 give z =
    // 3, after which each step adds 0.2.
    setTranslationXYZ(center.x, center.y, center.z + m_nearPlane + radius);
    lookAt(center, Vector(0.0f, 1.0f, 0.0f));
    // Back away until the whole sphere is in view; bounded, so a sphere the
    // frustum can never hold does not hang the caller.
    for (int step = 0; step < 10000; ++step) {
        if (getFrustum().classifySphere(center, radius) != Frustum::CLASSIFICATION_INTERSECTING)
            break;
        const Vector& t = getTranslation();
        setTranslationXYZ(t.x, t.y, t.z + 0.1f * radius);
    }
}

void Camera::orbit(const Vector& axis, float angle)
{
    Node* target = m_target.get();
    if (!target)
        return;
    const float length = axis.length();
    if (length == 0.0f)
        return;
    const Vector& center = target->getTranslation();
    // rotateAbout needs a unit axis, hence the division. An offset of (0, 0, 5) turned by a
    // quarter circle about Y becomes (5, 0, 0), so the distance to the centre is kept; the aim
    // follows on the next matrix read.
    const Vector d = rotateAbout(getTranslation() - center, axis * (1.0f / length), angle);
    setTranslationXYZ(center.x + d.x, center.y + d.y, center.z + d.z);
}

void Camera::targetRotateLeftRight(float angle) { orbit(Vector(0.0f, 1.0f, 0.0f), angle); }

void Camera::targetRotateUpDown(float angle)
{
    if (m_target.get())
        orbit(right(), angle);
}

void Camera::setTarget(Node* node)
{
    if (node == m_target.get())
        return;
    // Observers are told before the assignment, so getTarget still returns the old target during
    // the announcement.
    if (hasObservers("target"))
        announce("target", quarn::core::Any(m_target.get()), quarn::core::Any(node));
    m_target = node;
}

void Camera::setFov(float fov)
{
    // Only marks the cache, as the other projection setters do, so several changes in a row cost a
    // single rebuild.
    markProjectionStale();
    m_fov = fov;
}

void Camera::setNearPlane(float nearPlane)
{
    markProjectionStale();
    m_nearPlane = nearPlane;
}

void Camera::setFarPlane(float farPlane)
{
    markProjectionStale();
    m_farPlane = farPlane;
}

void Camera::setParallel(bool parallel)
{
    markProjectionStale();
    m_parallel = parallel;
}

void Camera::setWidth(float width)
{
    markProjectionStale();
    m_width = width;
}

void Camera::setHeight(float height)
{
    markProjectionStale();
    m_height = height;
}

void Camera::dump(std::ostream& out) const
{
    Node::dump(out);
    // viewMatrix may refresh the caches and re-aim the camera, so dumping a const camera can still
    // change its cached state.
    Camera& self = const_cast<Camera&>(*this);
    out << "View matrix: " << std::endl << self.viewMatrix() << std::endl;
}

} // namespace quarn::objects
