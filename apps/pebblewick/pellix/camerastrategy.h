#pragma once

#include "apps/pebblewick/pellix/basestrategy.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix {
class PellixState;
}

namespace quarn::pebblewick::pellix::strategies {

// Where the camera of a player state wants to be: the camera controller
// calls update once a frame and places the camera from the fields.
class CameraStrategy : public BaseStrategy
{
public:
    // With this bit of the mode the camera looks at m_lookAt, otherwise
    // along m_direction.
    static constexpr int MODE_LOOK_AT = 2;

    explicit CameraStrategy(PellixState* owner, int mode = MODE_LOOK_AT) : m_owner(owner), m_mode(mode) {}

    virtual void update(double time, double dt) = 0;

    PellixState* getOwner() const { return m_owner; }
    int getMode() const { return m_mode; }
    const quarn::math::Vector& getDirection() const { return m_direction; }
    const quarn::math::Vector& getLookAt() const { return m_lookAt; }
    float getZoom() const { return m_zoom; }
    void setZoom(float zoom) { m_zoom = zoom; }
    const quarn::math::Vector& getPivot() const { return m_pivot; }
    const quarn::math::Vector& getEye() const { return m_eye; }

protected:
    // The camera fields are points: w is 1 whatever the arithmetic left.
    static quarn::math::Vector point(const quarn::math::Vector& v)
    {
        return quarn::math::Vector(v.x, v.y, v.z, 1.0f);
    }

    PellixState* m_owner;
    int m_mode;
    quarn::math::Vector m_direction = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    quarn::math::Vector m_lookAt = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    float m_zoom = 0.0f;
    quarn::math::Vector m_pivot = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    quarn::math::Vector m_eye = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
};

using CameraStrategyRefPtr = quarn::core::RefPtr<CameraStrategy>;

} // namespace quarn::pebblewick::pellix::strategies
