#pragma once

#include "quarn/core/propertylistener.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"

namespace quarn::fx {

// Follows another camera and sees the world mirrored in the plane y = 0,
// for planar reflections drawn by an ordinary pass from this camera. The
// projection's near plane is bent onto the reflection plane.
class ReflectionCamera : public quarn::objects::Camera, public quarn::core::PropertyListener
{
public:
    ReflectionCamera() = default;
    explicit ReflectionCamera(quarn::objects::Camera* viewCamera);
    ReflectionCamera(const ReflectionCamera& other);
    ~ReflectionCamera() override;

    ReflectionCamera* clone() const override;
    void calculateViewMatrix(quarn::math::Matrix& matrix) override;
    void calculateProjectionMatrix(quarn::math::Matrix& matrix) override;
    // Any move or turn of the followed camera, or a change of our own.
    void propertyChanged(const std::string& name, const quarn::core::Any& oldValue,
                         const quarn::core::Any& newValue) override;

    quarn::objects::Camera* getViewCamera() const { return m_viewCamera.get(); }
    void setViewCamera(quarn::objects::Camera* camera);
    const quarn::math::Vector& getReflectionNormal() const { return m_reflectionNormal; }
    void setReflectionNormal(const quarn::math::Vector& normal);
    float getReflectionDistance() const { return m_reflectionDistance; }
    void setReflectionDistance(float distance);

private:
    void markDirty() { m_dirtyFlags |= DIRTY_MATRIX | DIRTY_PROJECTION; }

    quarn::objects::CameraRefPtr m_viewCamera;
    quarn::math::Vector m_reflectionNormal{0.0f, 1.0f, 0.0f, 1.0f};
    float m_reflectionDistance = 0.0f;
};

using ReflectionCameraRefPtr = quarn::core::RefPtr<ReflectionCamera>;

} // namespace quarn::fx
