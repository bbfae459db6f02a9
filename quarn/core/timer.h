#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::core {

// A stopwatch with pause. Times are seconds of the platform clock unless
// another clock is given at construction (tests use a fake one).
class Timer : public RefCounted
{
public:
    enum State { TIMER_STOPPED = 0, TIMER_RUNNING = 1, TIMER_PAUSED = 2 };

    using Clock = double (*)();

    explicit Timer(Clock clock = nullptr);

    // From stopped: starts at now. From paused: resumes, leaving the paused
    // span out. Running: nothing changes.
    void start();
    void stop();
    void pause();
    double getTime() const;
    State state() const { return m_state; }

private:
    double now() const { return m_clock(); }

    double m_startTime = 0.0;
    double m_pauseTime = 0.0;
    State m_state = TIMER_STOPPED;
    Clock m_clock;
};

using TimerRefPtr = RefPtr<Timer>;

} // namespace quarn::core
