#pragma once

#include "apps/pebblewick/audio/soundcontroller.h"
#include "quarn/core/controller.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::pebblewick {

namespace renderer {
class UniformManager;
}

// Turns a shake strength (the amplitude, in pixels) into a screen-space
// offset written to the level's "cameraShake" uniform; the strength dies
// away by itself, and while it is strong a looping rumble plays with a
// volume that follows it.
class CameraShakeController : public quarn::core::Controller
{
public:
    // The strength used is capped at this many pixels.
    static constexpr float MAX_AMPLITUDE = 10.0f;
    static constexpr const char* RUMBLE_SOUND = "sounds.ambient.atmogroll";

    // The level's uniform manager; its camera-shake slot may be filled later.
    explicit CameraShakeController(renderer::UniformManager* uniforms);
    // The copy shares the rumble.
    CameraShakeController(const CameraShakeController& other);
    ~CameraShakeController() override;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override { return new CameraShakeController(*this); }

    float getAmplitude() const { return m_amplitude; }
    void setAmplitude(float amplitude) { m_amplitude = amplitude; }
    soundsystem::SoundController* getRumble() const { return m_rumble.get(); }
    quarn::graphics::uniforms::VectorUniform* getUniform() const { return m_uniform; }

    // A new "cameraShake" uniform, (0, 0, 0, 1), for the level's uniform
    // manager's camera-shake slot.
    static quarn::graphics::uniforms::VectorUniform* createCameraShakeUniform();

protected:
    void controllableChanged(quarn::core::Controllable* controllable) override;

private:
    void stopRumble();

    float m_amplitude = 0.0f;
    quarn::core::RefPtr<soundsystem::SoundController> m_rumble;
    renderer::UniformManager* m_uniformManager = nullptr;
    quarn::graphics::uniforms::VectorUniform* m_uniform = nullptr;
};

using CameraShakeControllerRefPtr = quarn::core::RefPtr<CameraShakeController>;

} // namespace quarn::pebblewick
