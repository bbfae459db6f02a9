#pragma once

#include "apps/pebblewick/pellix/pellixstate.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix::freeflystate {

// A developer mode: the character controller lets go of the character and
// the state places the body itself, steered along the camera's axes while
// the walking camera keeps following it.
class FreeFlyState : public PellixState
{
public:
    // Gathered movement per frame becomes this much distance times the
    // square of the step.
    static constexpr float SPEED = 1000.0f;

    explicit FreeFlyState(Actor* owner);

    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    const quarn::math::Vector& getFlyPosition() const { return m_flyPosition; }

private:
    quarn::math::Vector m_flyPosition = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
};

using FreeFlyStateRefPtr = quarn::core::RefPtr<FreeFlyState>;

} // namespace quarn::pebblewick::pellix::freeflystate
