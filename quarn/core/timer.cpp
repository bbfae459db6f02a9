#include "quarn/core/timer.h"

#include <ctime>

namespace quarn::core {

Timer::Timer(Clock clock) : m_clock(clock ? clock : &monotonicSeconds) {}

double Timer::monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void Timer::start()
{
    if (m_state == TIMER_STOPPED)
        m_startTime = now();
    else if (m_state == TIMER_PAUSED)
        m_startTime += now() - m_pauseTime;
    m_state = TIMER_RUNNING;
}

void Timer::stop() { m_state = TIMER_STOPPED; }

void Timer::pause()
{
    if (m_state != TIMER_RUNNING)
        return;
    m_pauseTime = now();
    m_state = TIMER_PAUSED;
}

double Timer::getTime() const
{
    switch (m_state) {
    case TIMER_RUNNING:
        return now() - m_startTime;
    case TIMER_PAUSED:
        return m_pauseTime - m_startTime;
    default:
        return 0.0;
    }
}

} // namespace quarn::core
