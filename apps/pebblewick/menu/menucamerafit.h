#pragma once

#include <cstdint>

#include "quarn/graphics/displaylistener.h"

namespace quarn::objects {
class Camera;
}
namespace quarn::render {
class Renderer;
}

namespace quarn::pebblewick {

// Keeps a menu whole when its window changes size: the menu is laid out
// once, for the display height it opened on, and the GUI camera is then
// fitted so that this height fills the new window; the menu scales, its
// places stay.
class MenuCameraFit : public quarn::graphics::DisplayListener
{
public:
    ~MenuCameraFit() override;

    // Fits the camera now and follows the display's later sizes; the
    // renderer, when given, draws into the whole new window.
    void attach(quarn::objects::Camera* camera, float layoutHeight, quarn::render::Renderer* renderer);
    void detach();

    void resized(std::uint32_t width, std::uint32_t height) override;
    void removed() override { m_listening = false; }

    // The camera shows layoutHeight GUI units on a window of the given size.
    static void fit(quarn::objects::Camera& camera, float layoutHeight, float width, float height);

private:
    quarn::objects::Camera* m_camera = nullptr;
    quarn::render::Renderer* m_renderer = nullptr;
    float m_layoutHeight = 0.0f;
    bool m_listening = false;
};

} // namespace quarn::pebblewick
