#pragma once

#include "apps/pebblewick/actor/buggy.h"
#include "apps/pebblewick/pellix/pellixstate.h"

namespace quarn::pebblewick::pellix::buggystate {

// Seats the player in the nearest buggy: the player's body rides along, the
// control axes steer and drive it and an orbit camera looks at it.
class BuggyState : public PellixState
{
public:
    explicit BuggyState(Actor* owner);

    void enter() override;
    void leave() override;
    void update(double time, double dt) override;

    Buggy* getBuggy() const { return m_buggy.get(); }

private:
    BuggyRefPtr m_buggy;
};

// Orbits the buggy at a distance of 10, held between a low and a high pitch.
class BuggyCameraStrategy : public strategies::CameraStrategy
{
public:
    static constexpr float MIN_PITCH = 0.07853982f;

    explicit BuggyCameraStrategy(PellixState* owner) : CameraStrategy(owner) {}
    void update(double time, double dt) override;

    float getPitch() const { return m_pitch; }
    void setPitch(float pitch) { m_pitch = pitch; }
    float getYaw() const { return m_yaw; }
    void setYaw(float yaw) { m_yaw = yaw; }
    float getPitchLimit() const { return m_pitchLimit; }

private:
    float m_pitch = 0.1f;
    float m_yaw = 0.1f;
    float m_pitchLimit = 0.8f;
};

// Looks around the buggy, steers and drives it; a tool leaves it.
class BuggyInputStrategy : public strategies::InputStrategy
{
public:
    explicit BuggyInputStrategy(BuggyState* owner) : m_owner(owner) {}

    void look(float x, float y, float sensitivity, bool firstButton, bool secondButton, bool invert,
              int device) override;
    // Leaves the buggy and places a fresh one beside the player.
    void releaseTool(bool laser, bool rope, bool rocket) override;
    void steerAxis(float value);
    void throttleAxis(float value);
    void exitCountdown(double seconds);

private:
    BuggyState* m_owner;
};

using BuggyStateRefPtr = quarn::core::RefPtr<BuggyState>;

} // namespace quarn::pebblewick::pellix::buggystate
