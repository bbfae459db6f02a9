#pragma once

#include "apps/pebblewick/pellix/lookcamerastrategy.h"

namespace quarn::pebblewick::pellix::walkstate {

// The walking camera: the look camera whose zoom follows the character's
// speed, drawing back while it runs, jumps or falls fast, and coming a
// little closer the further it looks down.
class WalkCameraStrategy : public strategies::LookCameraStrategy
{
public:
    // Zoom never drops below this while on the ground or in the air.
    static constexpr float MINIMUM_ZOOM = 0.5f;
    // How far looking down (positive pitch) moves the camera in, per unit of boom.
    static constexpr float PITCH_ZOOM = 0.175f;

    explicit WalkCameraStrategy(PellixState* owner) : LookCameraStrategy(owner) {}

    void update(double time, double dt) override;

private:
    void followSpeed();
};

using WalkCameraStrategyRefPtr = quarn::core::RefPtr<WalkCameraStrategy>;

} // namespace quarn::pebblewick::pellix::walkstate
