/*
 * Shakes the picture by writing a small oscillating offset into a uniform, and plays a rumble in
 * step with it. Each evaluate caps the stored strength, derives the offset from the absolute time,
 * lets the strength decay by the time step, and then starts, adjusts or stops the sound. A new
 * shake is begun by setting the amplitude again.
 */
#include "apps/pebblewick/fx/camerashakecontroller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "quarn/graphics/display.h"

namespace quarn::pebblewick {

CameraShakeController::CameraShakeController(renderer::UniformManager* uniforms) : m_uniformManager(uniforms) {}

CameraShakeController::CameraShakeController(const CameraShakeController& other)
    : Controller(other), m_amplitude(other.m_amplitude), m_rumble(other.m_rumble),
      m_uniformManager(other.m_uniformManager), m_uniform(other.m_uniform)
{
}

CameraShakeController::~CameraShakeController()
{
    stopRumble();
    m_uniformManager = nullptr;
}

quarn::graphics::uniforms::VectorUniform* CameraShakeController::createCameraShakeUniform()
{
    return new quarn::graphics::uniforms::VectorUniform(quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f),
                                                         "cameraShake");
}

void CameraShakeController::evaluate(double time, double deltaTime)
{
    // Only this local value is capped. The stored amplitude may be higher and then takes longer to
    // die away.
    const float amplitude = std::min(m_amplitude, MAX_AMPLITUDE);

    // The lookup repeats on each evaluation until the slot holds a vector uniform, after which the
    // pointer is kept.
    if (!m_uniform && m_uniformManager)
        m_uniform = dynamic_cast<quarn::graphics::uniforms::VectorUniform*>(
            m_uniformManager->getUniform(renderer::UniformManager::UNIFORM_CAMERA_SHAKE));
    const quarn::graphics::Display& display = quarn::graphics::Display::instance();
    const float width = static_cast<float>(display.width());
    const float height = static_cast<float>(display.height());
    // Before a display has a size there is no pixel to offset by.
    if (m_uniform && width > 0.0f && height > 0.0f) {
        const double pi = std::numbers::pi;
        // x swings 5 times a second and y 10 times. Dividing by the display size turns pixels into
        // a fraction of the screen: 10 pixels on a width of 1000 give at most 0.01.
        const float x = static_cast<float>(std::sin(10.0 * pi * time)) * amplitude / width;
        const float y = static_cast<float>(std::sin(20.0 * pi * time)) * amplitude / height;
        m_uniform->set(quarn::math::Vector(x, y, 0.0f, 1.0f));
    }

    // The loss is proportional to the capped strength: 25 with a step of 0.1 s falls by 0.1 x 10 x
    // 2 to 23. A step of half a second or more takes any strength up to the cap straight to 0.
    m_amplitude = std::max(m_amplitude - static_cast<float>(deltaTime) * amplitude * 2.0f, 0.0f);

    const float volume = std::min(amplitude * 0.1f, 1.0f);
    if (volume > 0.1f && !m_rumble)
        m_rumble = playSound(RUMBLE_SOUND);
    else if (volume < 0.1f && m_rumble)
        stopRumble();
    if (m_rumble)
        m_rumble->setVolume(volume);
    // Tests the strength after the decay, so a long step that uses it up also ends the rumble in
    // the same call.
    if (m_amplitude < 0.1f)
        stopRumble();
}

void CameraShakeController::controllableChanged(quarn::core::Controllable* controllable)
{
    if (!controllable)
        stopRumble();
    Controller::controllableChanged(controllable);
}

void CameraShakeController::stopRumble()
{
    if (m_rumble) {
        m_rumble->stop();
        // Clearing the reference lets evaluate start a new rumble at the next strong shake.
        m_rumble = nullptr;
    }
}

} // namespace quarn::pebblewick
