#pragma once

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "quarn/math/vector.h"
#include "quarn/render/renderer.h"

namespace quarn::pebblewick {
class LevelServices;
}

namespace quarn::pebblewick::pellix::duzovevezustate {

class DuzovevEzuInputStrategy;

// A look-around mode: the world almost stops, the level is drawn by a
// renderer of the state's own, the player stands still and the camera turns
// a little with the mouse or the right stick.
class DuzovevEzuState : public PellixState
{
public:
    static constexpr double TIME_FACTOR = 0.001;

    DuzovevEzuState(Actor* owner, LevelServices* stage);
    ~DuzovevEzuState() override;

    void enter() override;
    void leave() override;

    quarn::render::Renderer* getRenderer() const { return m_renderer.get(); }
    double getSavedTimeFactor() const { return m_savedTimeFactor; }
    DuzovevEzuInputStrategy* getLookStrategy() const;

private:
    LevelServices* m_stage;
    double m_savedTimeFactor = 1.0;
    quarn::render::RendererRefPtr m_renderer;
    quarn::render::RendererRefPtr m_savedRenderer;
    soundsystem::SoundControllerRefPtr m_ambientSound;
};

// Yaw and pitch within a small range; the first look after entering is
// dropped, as it carries the mouse's jump into the mode.
class DuzovevEzuInputStrategy : public strategies::InputStrategy
{
public:
    static constexpr float LOOK_SCALE = 0.1f * 999.99994f;

    void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
              int device) override;

    float getYaw() const { return m_yaw; }
    float getPitch() const { return m_pitch; }
    float getLimit() const { return m_limit; }
    void setInvert(bool invert) { m_invert = invert; }
    void setSkipNextLook(bool skip) { m_skipNextLook = skip; }

private:
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    float m_limit = 0.2f;
    bool m_invert = false;
    bool m_skipNextLook = true;
};

// Looks from the player's head along the turned view. The points are
// relative to the character, as the camera controller adds its position.
class DuzovevEzuCameraStrategy : public strategies::CameraStrategy
{
public:
    static constexpr int MODE = 4;

    DuzovevEzuCameraStrategy(PellixState* owner, DuzovevEzuInputStrategy* input)
        : CameraStrategy(owner, MODE), m_input(input)
    {
    }

    void update(double time, double dt) override;

    const quarn::math::Vector& getOffset() const { return m_offset; }
    void setOffset(const quarn::math::Vector& offset) { m_offset = offset; }

private:
    quarn::math::Vector m_offset{0.0f, 5.0f, 0.0f, 1.0f};
    DuzovevEzuInputStrategy* m_input;
};

} // namespace quarn::pebblewick::pellix::duzovevezustate
