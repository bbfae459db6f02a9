/*
 * Fits a camera to the display when attached and again on each resize, so that a fixed layout
 * height fills the window. attach first drops any earlier registration, then joins the display's
 * listeners; m_listening remembers this, and detach and the destructor leave the list only when it
 * is set.
 */
#include "apps/pebblewick/menu/menucamerafit.h"

#include "quarn/graphics/display.h"
#include "quarn/objects/camera.h"
#include "quarn/render/renderer.h"

namespace quarn::pebblewick {

MenuCameraFit::~MenuCameraFit()
{
    if (m_listening)
        quarn::graphics::Display::forgetListener(this);
}

void MenuCameraFit::attach(quarn::objects::Camera* camera, float layoutHeight, quarn::render::Renderer* renderer)
{
    detach();
    m_camera = camera;
    m_renderer = renderer;
    m_layoutHeight = layoutHeight;
    if (!camera || layoutHeight <= 0.0f || !quarn::graphics::Display::displayCreated())
        return;
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    fit(*camera, layoutHeight, float(display.width()), float(display.height()));
    display.addListener(this);
    m_listening = true;
}

void MenuCameraFit::detach()
{
    if (m_listening && quarn::graphics::Display::displayCreated())
        quarn::graphics::Display::instance().removeListener(this);
    m_listening = false;
    m_camera = nullptr;
    m_renderer = nullptr;
}

void MenuCameraFit::resized(std::uint32_t width, std::uint32_t height)
{
    // A zero height would be a division by zero in fit.
    if (!m_camera || width == 0 || height == 0)
        return;
    fit(*m_camera, m_layoutHeight, float(width), float(height));
    if (m_renderer)
        m_renderer->setViewport(quarn::graphics::Viewport(0, 0, int(width), int(height)));
}

void MenuCameraFit::fit(quarn::objects::Camera& camera, float layoutHeight, float width, float height)
{
    // At the size the menu was laid out for this is one unit per pixel.
    const float shownWidth = width * layoutHeight / height;
    // With a layout height of 1080, a 1280 x 720 window shows 1280 * 1080 / 720 = 1920 units, and
    // the camera sits at (960.5, -539.5).
    camera.setWidth(shownWidth);
    camera.setHeight(layoutHeight);
    camera.setTranslationXYZ((shownWidth + 1.0f) / 2.0f, (1.0f - layoutHeight) / 2.0f, 500.0f);
}

} // namespace quarn::pebblewick
