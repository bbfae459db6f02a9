/*
 * Samples the spline at the given time and writes the first component to the controlled camera's
 * field of view.
 */
#include "quarn/modules/maya/camerafovkeyframer.h"

#include "quarn/math/spline.h"
#include "quarn/objects/camera.h"

namespace quarn::maya {

void CameraFOVKeyframer::evaluate(double time, double)
{
    // The cast gives null for a controllable that is not a camera, and evaluation then does
    // nothing.
    auto* camera = dynamic_cast<quarn::objects::Camera*>(getControllable());
    if (!camera || m_spline.getControlPoints().empty())
        return;
    const float* value = m_spline.interpolate(float(time), quarn::math::Spline::INTERPOLATION_CUBIC);
    if (value)
        camera->setFov(value[0]);
}

} // namespace quarn::maya
