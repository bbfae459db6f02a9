#pragma once

#include "apps/pebblewick/model/stone/stonestate.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::stone {

// Keeps the stone where and as it was when the state started: a spring
// back to that place, damping and the old orientation. Never ends by itself.
class ReturnToOriginState : public StoneState
{
public:
    StoneState* clone() const override { return new ReturnToOriginState(*this); }
    bool step(double time, double dt) override;

    const quarn::math::Vector& getOrigin() const { return m_origin; }
    const quarn::math::Quaternion& getOriginRotation() const { return m_originRotation; }

protected:
    void onStart() override;

private:
    quarn::math::Vector m_origin{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Quaternion m_originRotation{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace quarn::pebblewick::stone
