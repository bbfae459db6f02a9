#pragma once

#include "apps/pebblewick/stage/baseinputcontroller.h"

namespace quarn::pebblewick {

class Level;

// The developer keys of a level outside retail mode: profiler reset,
// physics threading, player cheats and camera states, save-point warps,
// resource reloads, shadow depth bias and simulated slow frames.
class DevelopInputController : public BaseInputController
{
public:
    // Key codes of the engine's key table.
    enum Key {
        KEY_BACKSPACE = 8,
        KEY_NUMBER6 = 54,
        KEY_C = 99,
        KEY_F = 102,
        KEY_G = 103,
        KEY_K = 107,
        KEY_L = 108,
        KEY_M = 109,
        KEY_N = 110,
        KEY_R = 114,
        KEY_X = 120,
        KEY_Y = 121,
        KEY_Z = 122,
        KEY_DELETE = 127,
        KEY_KEYPAD1 = 257,
        KEY_KEYPAD2 = 258,
        KEY_KEYPAD4 = 260,
        KEY_KEYPAD5 = 261
    };
    static constexpr int FACE_EXPRESSIONS = 8;
    static constexpr float FRAME_DELAY_STEP = 0.01f;
    static constexpr float DEPTH_BIAS_STEP = 0.1f;

    explicit DevelopInputController(Level* level);

    // Spins for the frame delay first, then handles the queued input.
    void update(double time, double step) override;
    void handleMessage(quarn::logic::message::Message* message) override;

    Level* getLevel() const { return m_level; }
    int getSavePointIndex() const { return m_savePointIndex; }
    // Seconds each update burns; 0 or less burns nothing.
    float getFrameDelay() const { return m_frameDelay; }
    void setFrameDelay(float seconds) { m_frameDelay = seconds; }

private:
    void handleKey(int code, bool alt);
    void changeFrameDelay(float change);
    void reloadResources();
    void warpToNextSavePoint();
    void changeDepthBias(int code);
    void markCheated();
    // The stage manager's current stage when it is a level, else this
    // controller's level.
    Level* currentLevel() const;

    Level* m_level;
    int m_savePointIndex = 0;
    float m_frameDelay = 0.0f;
};

} // namespace quarn::pebblewick
