#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"

#include <chrono>
#include <thread>

#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::pebblewick::kernel {

SleepOnFocusLostHook& SleepOnFocusLostHook::instance()
{
    static SleepOnFocusLostHook hook;
    return hook;
}

bool SleepOnFocusLostHook::isWindowActive()
{
    if (!quarn::graphics::Display::displayCreated())
        return true;
    // Focus events may never come (no window manager hands the focus out):
    // the server is asked who has it.
    if (auto* x11 = quarn::opengl::x11::X11OpenGLDisplay::getLiveDisplay(); x11 && x11->getXDisplay())
        return x11->hasInputFocus();
    return quarn::graphics::Display::instance().isActive();
}

void SleepOnFocusLostHook::endFrame(double, double)
{
    if (!m_enabled)
        return;
    const bool active = m_activityCheck ? m_activityCheck() : isWindowActive();
    // Told once per change: a game that seems to ignore its player may only
    // think its window is in the background.
    if (active != m_wasActive) {
        QUARN_LOG(LOG_INFO) << (active ? "The window is active again" : "The window is inactive: frames sleep")
                            << std::endl;
        m_wasActive = active;
    }
    if (!active) {
        if (m_sleeper)
            m_sleeper(100);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!m_pauseLevel)
        return;
    settings::StageControl* stages = settings::StageControl::instance();
    settings::ControlledStage* level = stages ? stages->getActiveLevel() : nullptr;
    if (!level)
        return;
    if (!active && !level->isPaused()) {
        level->pause();
        m_pausedByHook = true;
    } else if (active && m_pausedByHook) {
        level->resume();
        m_pausedByHook = false;
    }
}

} // namespace quarn::pebblewick::kernel
