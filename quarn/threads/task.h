#pragma once

#include <cstdint>
#include <functional>

namespace quarn::threads {

// One unit of work, run again and again by a TaskRunner.
class Task
{
public:
    virtual ~Task() = default;
    virtual void run() = 0;
};

// Base of long-running work items. It counts the steps done of a total so a
// loading screen can show the progress and stop the work.
class HeavyTask : public Task
{
public:
    // Told the fraction done; answers whether the work should go on.
    using ProgressListener = std::function<bool(float)>;

    void run() override {}

    void setProgressListener(ProgressListener listener) { m_listener = std::move(listener); }
    const ProgressListener& getProgressListener() const { return m_listener; }

    // Each change of a count is reported to the listener.
    void setProgressTotal(std::uint32_t total);
    void setProgressDone(std::uint32_t done);
    // Begins a new run of work: nothing done of the total, reported once.
    void restartProgress(std::uint32_t total);
    std::uint32_t getProgressTotal() const { return m_total; }
    std::uint32_t getProgressDone() const { return m_done; }

    // Done over total, clamped to [0, 1]; 1 when there is nothing to do.
    float getProgressFraction() const;
    // Passes the fraction to the listener, when there is one.
    void reportProgress();
    // Whether to go on: the listener's answer, or without a listener
    // whether work is left.
    bool progress();

private:
    std::uint32_t m_total = 0;
    std::uint32_t m_done = 0;
    ProgressListener m_listener;
};

} // namespace quarn::threads
