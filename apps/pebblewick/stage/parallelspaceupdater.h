#pragma once

#include <memory>

#include "quarn/core/updateable.h"
#include "quarn/physics/space.h"
#include "quarn/threads/task.h"

namespace quarn::pebblewick {

class Stage;

// Steps a level's physics space once a frame, on the calling thread or on a
// worker thread "physics" that runs the step while the main thread finishes
// the frame. Before every step the space's fixed interval is adapted to how
// long frames and steps take. A failed hand-over falls back to serial
// stepping. The worker holds the space, so a worker that outlives its
// updater never steps freed memory, and no wait for it is unbounded.
class ParallelSpaceUpdater : public quarn::core::Updateable, public quarn::threads::Task
{
public:
    // How long the main thread waits for the worker at any point.
    static constexpr unsigned int WAIT_MILLISECONDS = 1000;

    // The level's clock gives the step's times.
    ParallelSpaceUpdater(Stage* level, quarn::physics::Space* space);
    ~ParallelSpaceUpdater() override;

    // Releases one step (serially: runs it).
    void update(double time, double step) override;
    // Waits for the released step and delivers the statistics it recorded.
    void join();
    void setParallel(bool parallel);
    bool isParallel() const { return m_parallel; }
    void stopThread();
    // One physics step with the times of the frame that released it.
    void run() override;

    bool isThreadRunning() const;
    double getLastStepDuration() const;
    // The target interval for the level's step and the last step duration.
    static double targetInterval(double deltaTime, double lastStepDuration, bool parallel);
    // The space's next interval: smoothed toward the target, unchanged
    // within 0.00001 s.
    static double nextInterval(double current, double target);

    // Testing: makes the next hand-over fail as a semaphore failure would.
    void failNextHandOver() { m_failNextHandOver = true; }
    // Abandoned workers still stepping; they are reaped once they finish.
    static std::size_t abandonedWorkers();

    class Worker;
    class StepState;

private:
    void handOver();
    void fallBackToSerial();
    void abandonWorker();

    Stage* m_level;
    bool m_parallel = false;
    bool m_failNextHandOver = false;
    std::shared_ptr<StepState> m_state;
    std::unique_ptr<Worker> m_worker;
};

} // namespace quarn::pebblewick
