#pragma once

#include "quarn/graphics/surface.h"

namespace quarn::physics {

// The material parameters a rigid body takes when it is built.
class PhysicsSurface : public quarn::graphics::Surface
{
public:
    // Told after a parameter changed through its setter.
    virtual void changed() {}

    float getFriction() const { return m_friction; }
    void setFriction(float friction);
    float getBounciness() const { return m_bounciness; }
    void setBounciness(float bounciness);
    // A value between bounciness and the dampings that no back end reads;
    // kept because the game's stones set it.
    float getThirdValue() const { return m_reserved[0]; }
    void setThirdValue(float value);
    // Read by back ends only; not reflected.
    float getLinearDamping() const { return m_reserved[1]; }
    void setLinearDamping(float damping);
    float getAngularDamping() const { return m_reserved[2]; }
    void setAngularDamping(float damping);

private:
    float m_friction = 1.0f;
    float m_bounciness = 0.0f;
    float m_reserved[3] = {0.0f, 0.0f, 0.0f};
};

using PhysicsSurfaceRefPtr = quarn::core::RefPtr<PhysicsSurface>;

} // namespace quarn::physics
