#pragma once

#include "apps/pebblewick/pellix/pellixstate.h"

namespace quarn::pebblewick::pellix::freecamerastate {

// A developer view: the camera leaves the player and flies where the
// movement and look controls steer it; the rope control, held, makes it
// four times faster forwards.
class FreeCameraState : public PellixState
{
public:
    // Movement in camera space per unit of input and second.
    static constexpr float SPEED = 10.0f;

    explicit FreeCameraState(Actor* owner);

    void enter() override;
    void leave() override;
    void update(double time, double dt) override;
};

using FreeCameraStateRefPtr = quarn::core::RefPtr<FreeCameraState>;

} // namespace quarn::pebblewick::pellix::freecamerastate
