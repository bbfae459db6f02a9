#pragma once

#include "quarn/logic/nodecontroller.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

// Turns its node towards a camera, whatever the node's parent does.
// Mode 0: parallel to the screen (the camera's rotation). Modes 1, 2, 3:
// turned only about the world x, y or z axis towards the camera's view
// direction; mode 2 keeps the node upright.
class BillboardController : public quarn::logic::NodeController
{
public:
    enum Mode { MODE_SCREEN = 0, MODE_AXIS_X = 1, MODE_AXIS_Y = 2, MODE_AXIS_Z = 3 };

    explicit BillboardController(quarn::objects::Camera* camera, int mode = MODE_SCREEN);
    BillboardController(const BillboardController& other) = default;

    // A view along the mode's axis, or a mode outside 0 to 3, leaves no
    // direction to turn to: the node keeps its rotation.
    void evaluate(double time, double step) override;
    Controller* clone() const override { return new BillboardController(*this); }

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }

private:
    quarn::objects::CameraRefPtr m_camera;
    int m_mode;
};

using BillboardControllerRefPtr = quarn::core::RefPtr<BillboardController>;

} // namespace quarn::pebblewick
