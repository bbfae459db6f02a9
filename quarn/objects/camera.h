#pragma once

#include "quarn/core/weakptr.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"

namespace quarn::objects {

// The node a scene is seen from. It looks along its local -Z axis with +Y
// up. The view and projection matrices are caches: the view follows the
// node's transform, the projection its own parameters. With a target the
// camera aims at it every time its matrices are read.
class Camera : public Node
{
public:
    // The float just below pi/3: a vertical field of view of about 60 degrees.
    static const float DEFAULT_FOV;

    Camera();
    Camera(const Camera& other);
    Camera& operator=(const Camera&) = delete;
    ~Camera() override;

    void accept(Visitor& visitor, int code) override;
    Camera* clone() const override;
    void calculateMatrix(quarn::math::Matrix& matrix) override;
    void dump(std::ostream& out) const override;

    // ---- virtual operations after the node's ----
    virtual void calculateViewMatrix(quarn::math::Matrix& matrix);
    virtual void calculateProjectionMatrix(quarn::math::Matrix& matrix);

    const quarn::math::Matrix& viewMatrix();
    const quarn::math::Matrix& projectionMatrix();
    const quarn::math::Vector& direction();
    quarn::math::Vector right();
    quarn::math::Vector up();
    quarn::math::Frustum getFrustum();

    void lookAt(const quarn::math::Vector& point, const quarn::math::Vector& up);
    void move(const quarn::math::Vector& offset);
    void rotate(const quarn::math::Vector& angles);
    void observe(Node* node);
    void targetRotateLeftRight(float angle);
    void targetRotateUpDown(float angle);

    Node* getTarget() const { return m_target.get(); }
    void setTarget(Node* node);

    float getFov() const { return m_fov; }
    void setFov(float fov);
    float getNearPlane() const { return m_nearPlane; }
    void setNearPlane(float nearPlane);
    float getFarPlane() const { return m_farPlane; }
    void setFarPlane(float farPlane);
    bool isParallel() const { return m_parallel; }
    void setParallel(bool parallel);
    float getWidth() const { return m_width; }
    void setWidth(float width);
    float getHeight() const { return m_height; }
    void setHeight(float height);
    float aspectRatio() const { return m_width / m_height; }

private:
    // The local matrix (and with it the view) needs a rebuild: the transform
    // is stale, a target may have moved, or the world matrix was brought up
    // to date by another reader since the view was made.
    bool viewNeedsUpdate();
    void markProjectionStale() { m_dirtyFlags |= DIRTY_PROJECTION; }
    void orbit(const quarn::math::Vector& axis, float angle);

    quarn::core::WeakPtr<Node> m_target;
    quarn::math::Matrix m_viewMatrix;
    quarn::math::Matrix m_projectionMatrix;
    float m_fov = DEFAULT_FOV;
    float m_nearPlane = 1.0f;
    float m_farPlane = 100000.0f;
    quarn::math::Vector m_direction;
    bool m_parallel = false;
    float m_width = 4.0f;
    float m_height = 3.0f;
    // The world matrix the view was made from.
    quarn::math::Matrix m_viewSource;
};

using CameraRefPtr = quarn::core::RefPtr<Camera>;

} // namespace quarn::objects
