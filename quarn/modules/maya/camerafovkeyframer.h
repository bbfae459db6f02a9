#pragma once

#include "quarn/animate/keyframer.h"

namespace quarn::maya {

// Drives a camera's field of view from a one-component spline. Scenes read
// from Maya carry it, so it is saved and loaded with them.
class CameraFOVKeyframer : public quarn::animate::Keyframer
{
public:
    CameraFOVKeyframer() = default;
    CameraFOVKeyframer(const CameraFOVKeyframer& other) = default;

    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new CameraFOVKeyframer(*this); }
};

using CameraFOVKeyframerRefPtr = quarn::core::RefPtr<CameraFOVKeyframer>;

} // namespace quarn::maya
