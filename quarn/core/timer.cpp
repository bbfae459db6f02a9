/*
 * Measures elapsed seconds from stored clock readings: start, pause and stop move between three
 * states, and getTime subtracts the readings that fit the state.
 */
#include "quarn/core/timer.h"

#include "quarn/core/system/platform.h"

namespace quarn::core {

namespace {

double platformTime()
{
    return system::Platform::instance().time();
}

} // namespace

Timer::Timer(Clock clock) : m_clock(clock ? clock : &platformTime) {}

void Timer::start()
{
    // Started at 10, paused at 14 and resumed at 20, the start moves to 16, so at 21 the timer
    // reads 5.
    if (m_state == TIMER_STOPPED)
        m_startTime = now();
    else if (m_state == TIMER_PAUSED)
        m_startTime += now() - m_pauseTime;
    m_state = TIMER_RUNNING;
}

void Timer::stop()
{
    m_state = TIMER_STOPPED;
}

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
