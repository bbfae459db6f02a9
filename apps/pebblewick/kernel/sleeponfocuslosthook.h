#pragma once

#include <functional>

#include "apps/pebblewick/kernel/kernelhook.h"

namespace quarn::pebblewick::settings {
class ControlledStage;
}

namespace quarn::pebblewick::kernel {

// While the game's window is in the background every frame sleeps 100 ms,
// and the active level is paused; when the window comes back the level is
// resumed, but only when this hook paused it. The loading and logo screens
// switch it off while they are up.
class SleepOnFocusLostHook : public DefaultKernelHook
{
public:
    using ActivityCheck = std::function<bool()>;
    using Sleeper = std::function<void(int milliseconds)>;

    static SleepOnFocusLostHook& instance();

    void endFrame(double time, double step) override;

    // The display window holds the input focus, or no display is open.
    static bool isWindowActive();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isPauseLevel() const { return m_pauseLevel; }
    void setPauseLevel(bool pause) { m_pauseLevel = pause; }
    bool isPausedByHook() const { return m_pausedByHook; }

    // For tests: another way to tell the window's focus, and to sleep; empty
    // ones restore the real ones.
    void setActivityCheck(ActivityCheck check) { m_activityCheck = std::move(check); }
    void setSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

private:
    bool m_enabled = true;
    bool m_pauseLevel = true;
    bool m_pausedByHook = false;
    bool m_wasActive = true;
    ActivityCheck m_activityCheck;
    Sleeper m_sleeper;
};

} // namespace quarn::pebblewick::kernel
