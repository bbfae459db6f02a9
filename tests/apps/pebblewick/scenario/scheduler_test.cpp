/*
 * Drives Scheduler with a clock the test sets by hand, and ScenarioTask::run() with and without a
 * loop. A due time is the clock plus the delay when the task is added, while update() compares due
 * times with the time passed to it, so a test can move the two apart. Tasks append their names to
 * a shared log, whose content and order show what ran. Most cases then look at getTasks() to see
 * what stayed queued.
 */
#include "apps/pebblewick/scenario/scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/pebblewick/scenario/releasestatusbubbletask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariotask.h"
#include "quarn/core/logger.h"

namespace {

using quarn::pebblewick::BaseTask;
using quarn::pebblewick::Scenario;
using quarn::pebblewick::ScenarioTask;
using quarn::pebblewick::Scheduler;
using quarn::pebblewick::SchedulerRefPtr;

// Appends its name to a shared log and does whatever else it was given.
class LogTask : public BaseTask
{
public:
    LogTask(std::vector<std::string>& log, std::string name, std::function<void()> action = {})
        : m_log(log), m_name(std::move(name)), m_action(std::move(action))
    {
    }
    void run() override
    {
        // The name goes in before the action runs, so a task whose action throws still shows up in
        // the log, and tasks it adds are logged after it.
        m_log.push_back(m_name);
        // The default action is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (m_action)
            m_action();
    }

private:
    // Held by reference, so the log must still exist whenever the task runs.
    std::vector<std::string>& m_log;
    std::string m_name;
    std::function<void()> m_action;
};

// Behaves like LogTask but is a type of its own, so removal by class can pick these tasks out and
// leave plain LogTasks alone.
class OtherTask : public LogTask
{
public:
    using LogTask::LogTask;
};

// Collects what the logger writes at one level for as long as the object lives, by lending the
// logger its stream buffer. The destructor body detaches the buffer before m_text is destroyed, so
// the logger never holds a dangling buffer.
class ErrorCapture
{
public:
    ErrorCapture(int level = quarn::core::Logger::LOG_ERROR) : m_level(level)
    {
        quarn::core::Logger::instance().addSink(level, m_text.rdbuf());
    }
    ~ErrorCapture() { quarn::core::Logger::instance().removeSink(m_text.rdbuf(), m_level); }
    std::string text() const { return m_text.str(); }

private:
    // Kept because the sink is removed with the same buffer and level it was added with.
    int m_level;
    std::ostringstream m_text;
};

struct SchedulerTest : ::testing::Test
{
    double clock = 0.0;
    // The lambda reads the member on each call, so assigning clock in a test affects tasks added
    // from then on.
    SchedulerRefPtr scheduler{new Scheduler([this]() { return clock; })};
    std::vector<std::string> log;

    void add(const std::string& name, double delay, std::function<void()> action = {})
    {
        scheduler->addTask(new LogTask(log, name, std::move(action)), delay);
    }
};

TEST_F(SchedulerTest, DueTasksRunInAddOrderNotDueOrder)
{
    add("late", 2.0);
    add("early", 1.0);
    add("future", 3.0);
    // Due times 2.0 and 1.0 are both reached at 2.0, so both run, the first added first, and 3.0
    // stays queued.
    scheduler->update(2.0, 0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "early"}));
    ASSERT_EQ(scheduler->getTasks().size(), 1u);
    EXPECT_DOUBLE_EQ(scheduler->getTasks()[0]->getDueTime(), 3.0);
}

TEST_F(SchedulerTest, DueTimeIsReadOffTheClockAtAddTime)
{
    clock = 5.0;
    add("a", 0.5);
    EXPECT_DOUBLE_EQ(scheduler->getTasks()[0]->getDueTime(), 5.5);
    EXPECT_EQ(scheduler->getTasks()[0]->getScheduler(), scheduler.get());
    // The clock stays at 5.0 here; the time handed to update() alone decides what is due, and 5.4
    // is still short of 5.5.
    scheduler->update(5.4, 0.0);
    EXPECT_TRUE(log.empty());
    scheduler->update(5.5, 0.0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SchedulerTest, ThresholdIsTheSinglePrecisionEpsilon)
{
    // The update time's threshold adds float 1e-5 (9.9999997e-6 as a double).
    struct Case
    {
        double delay;
        bool runs;
    };
    // The clock and the update time are both 0, so the delay is the due time itself. The fourth
    // case equals the threshold and must not run, which makes the comparison strict; with a double
    // 1e-5 as threshold it would run.
    const Case cases[] = {
        {0.0, true}, {-1.0, true}, {9.9e-6, true}, {static_cast<double>(0.00001f), false}, {2e-5, false},
    };
    for (const Case& c : cases) {
        log.clear();
        scheduler->clear();
        add("t", c.delay);
        scheduler->update(0.0, 0.0);
        EXPECT_EQ(!log.empty(), c.runs) << "delay " << c.delay;
    }
}

TEST_F(SchedulerTest, TasksAddedWhileRunningRunInTheSameUpdateWhenDue)
{
    add("first", 0.0, [this]() {
        // Due at once, so a further pass of the same update runs it. The task it adds is due at 0
        // + 1.0 and has to wait for the update at 1.0.
        add("successor", 0.0, [this]() { add("later", 1.0); });
    });
    scheduler->update(0.0, 0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "successor"}));
    ASSERT_EQ(scheduler->getTasks().size(), 1u);
    scheduler->update(1.0, 0.016);
    EXPECT_EQ(log.back(), "later");
    EXPECT_TRUE(scheduler->getTasks().empty());
}

TEST_F(SchedulerTest, ATaskRemovedByAnotherStaysAliveAndIsNotRunTwice)
{
    add("remover", 0.0, [this]() { scheduler->removeTasksOf<OtherTask>(); });
    scheduler->addTask(new OtherTask(log, "removed"), 0.0);
    scheduler->update(0.0, 0.0);
    // The snapshot still runs the removed one in this pass, once.
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "removed"}));
    EXPECT_TRUE(scheduler->getTasks().empty());
}

TEST_F(SchedulerTest, TasksAddedAndTakenOutDuringAnUpdateDoNotRun)
{
    add("adds then clears", 0.0, [this]() {
        add("cleared", 0.0);
        // This empties the list in the middle of a pass. The second outer task still runs because
        // the pass had already picked it, but "cleared" was added after that and is gone before
        // the next pass looks.
        scheduler->clear();
    });
    add("adds then removes", 0.0, [this]() {
        scheduler->addTask(new OtherTask(log, "removed"), 0.0);
        scheduler->removeTasksOf<OtherTask>();
        add("kept", 0.0);
    });
    scheduler->update(0.0, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"adds then clears", "adds then removes", "kept"}));
    EXPECT_TRUE(scheduler->getTasks().empty());
}

TEST_F(SchedulerTest, ATaskScheduledAgainByItselfRunsOncePerScheduling)
{
    int runs = 0;
    std::function<void()> again;
    again = [this, &runs, &again]() {
        // Relies on the running task still being at the front of the list during its own run. Runs
        // 1 and 2 queue it again and run 3 does not, which gives three runs in total.
        if (++runs < 3)
            scheduler->addTask(scheduler->getTasks().front().get(), 0.0);
    };
    add("self", 0.0, [&again]() { again(); });
    scheduler->update(0.0, 0.0);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(scheduler->getTasks().empty());
}

TEST_F(SchedulerTest, RemoveTasksOfKeepsOthersInOrder)
{
    add("a", 1.0);
    scheduler->addTask(new OtherTask(log, "x"), 1.0);
    add("b", 1.0);
    scheduler->addTask(new OtherTask(log, "y"), 1.0);
    add("c", 1.0);
    scheduler->removeTasksOf<OtherTask>();
    scheduler->update(1.0, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SchedulerTest, StatusBubbleReleasesGoAndOthersKeepTheirOrder)
{
    add("a", 1.0);
    // The null arguments do no harm because these tasks are removed before the update and never
    // run.
    scheduler->addTask(new quarn::pebblewick::ReleaseStatusBubbleTask(nullptr, nullptr), 1.0);
    add("b", 1.0);
    scheduler->addTask(new quarn::pebblewick::ReleaseStatusBubbleTask(nullptr, nullptr), 1.0);
    scheduler->removeStatusBubbleReleases();
    EXPECT_EQ(scheduler->getTasks().size(), 2u);
    scheduler->update(1.0, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// Handed over instead of let go: the dropped tasks follow the ones already
// in the list, in their order, and stay alive there.
TEST_F(SchedulerTest, RemovedTasksCanBeHandedOverInOrder)
{
    add("a", 1.0);
    scheduler->addTask(new OtherTask(log, "x"), 1.0);
    add("b", 1.0);
    scheduler->addTask(new OtherTask(log, "y"), 1.0);
    // The null entry placed in front shows that removed tasks are appended and that existing
    // content is kept.
    std::vector<quarn::pebblewick::BaseTaskRefPtr> dropped{nullptr};
    // The cast yields a non-null pointer, and so true, just for OtherTask.
    scheduler->removeTasksIf([](quarn::pebblewick::BaseTask& task) { return dynamic_cast<OtherTask*>(&task); },
                             dropped);
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_EQ(dropped[0], nullptr);
    for (std::size_t i = 1; i < 3; ++i) {
        dropped[i]->run();
        // A count of one means the scheduler has let go and the vector holds the sole reference.
        EXPECT_EQ(dropped[i]->getReferenceCount(), 1);
    }
    scheduler->update(1.0, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y", "a", "b"}));
}

TEST_F(SchedulerTest, AThrowingTaskIsLoggedDroppedAndDoesNotStopOthers)
{
    ErrorCapture errors;
    add("thrower", 0.0, []() { throw std::runtime_error("broken step"); });
    add("next", 0.0);
    scheduler->update(0.0, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"thrower", "next"}));
    EXPECT_NE(errors.text().find("broken step"), std::string::npos);
    EXPECT_TRUE(scheduler->getTasks().empty());
    // Had the thrower stayed queued with its due time of 0, this update would run it again and the
    // log would grow to three.
    scheduler->update(1.0, 0.0);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SchedulerTest, AnEndlessChainIsCutAfterTheMaximumPasses)
{
    ErrorCapture warnings(quarn::core::Logger::LOG_WARNING);
    // Each run queues one successor that is due at once, so every pass runs one task. The cut
    // therefore leaves MAX_PASSES log entries and one task waiting.
    std::function<void()> again = [this, &again]() { add("chain", 0.0, again); };
    add("chain", 0.0, again);
    scheduler->update(0.0, 0.0);
    EXPECT_EQ(log.size(), static_cast<size_t>(Scheduler::MAX_PASSES));
    EXPECT_EQ(scheduler->getTasks().size(), 1u);
    EXPECT_NE(warnings.text().find("passes"), std::string::npos);
    // The task left over has an action that refers to the local function, so it is dropped before
    // that goes out of scope.
    scheduler->clear();
}

// Frames with nothing due skip the tasks; the bound they skip by must follow
// tasks added later with an earlier time, and tasks left over by a cut chain.
TEST_F(SchedulerTest, FramesWithNothingDueStillSeeEarlierTasksAddedLater)
{
    add("late", 10.0);
    scheduler->update(1.0, 0.0);
    scheduler->update(2.0, 0.0);
    add("early", 1.0); // due at 1 (the clock still reads 0)
    scheduler->update(2.0, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    scheduler->update(10.0, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));

    ErrorCapture warnings(quarn::core::Logger::LOG_WARNING);
    int left = Scheduler::MAX_PASSES + 5;
    std::function<void()> again = [this, &again, &left]() {
        // The run that brings the counter to 0 adds nothing, so the chain has MAX_PASSES + 5 runs:
        // the first update makes MAX_PASSES of them and the second, at the same time, the other 5.
        if (--left > 0)
            add("chain", 0.0, again);
    };
    add("chain", 0.0, again);
    scheduler->update(10.0, 0.0);
    scheduler->update(10.0, 0.0);
    EXPECT_EQ(log.size(), 2u + Scheduler::MAX_PASSES + 5);
    EXPECT_TRUE(scheduler->getTasks().empty());
}

TEST_F(SchedulerTest, ClearDropsWithoutRunning)
{
    add("a", 0.0);
    scheduler->clear();
    scheduler->update(10.0, 0.0);
    EXPECT_TRUE(log.empty());
}

// A cutscene step that counts its runs.
class CountingScenarioTask : public ScenarioTask
{
public:
    CountingScenarioTask(Scenario* scenario, double time, int& runs) : ScenarioTask(scenario, time), m_runs(runs) {}
    void execute() override { ++m_runs; }

private:
    int& m_runs;
};

TEST(ScenarioTaskTest, LoopingDirectorRequeuesTasksAtOrAfterTheLoopBegin)
{
    quarn::core::RefPtr<Scenario> scenario(new Scenario(nullptr));
    int runs = 0;
    scenario->setTime(10.0);
    scenario->startLoop(4.0);
    struct Case
    {
        double time;
        bool requeued;
        // Compared only when the task is expected back in the queue.
        double requeuedTime;
    };
    // New time = script clock - loop begin + time.
    const Case cases[] = {{3.0, false, 0.0}, {4.0, true, 10.0}, {6.5, true, 12.5}};
    for (const Case& c : cases) {
        quarn::core::RefPtr<CountingScenarioTask> task(new CountingScenarioTask(scenario.get(), c.time, runs));
        // The queue keeps the tasks of earlier cases, so growth is checked instead of a fixed
        // size.
        const size_t before = scenario->getQueue().size();
        task->run();
        ASSERT_EQ(scenario->getQueue().size(), before + (c.requeued ? 1 : 0)) << c.time;
        if (c.requeued) {
            EXPECT_EQ(scenario->getQueue().back().get(), task.get());
            EXPECT_DOUBLE_EQ(task->getTime(), c.requeuedTime);
        }
    }
    // The task at 3.0 lies before the loop begin and is not queued again, yet it executes like the
    // others.
    EXPECT_EQ(runs, 3);
}

TEST(ScenarioTaskTest, NotLoopingOnlyExecutesAndFlagsStartFalse)
{
    quarn::core::RefPtr<Scenario> scenario(new Scenario(nullptr));
    int runs = 0;
    quarn::core::RefPtr<CountingScenarioTask> task(new CountingScenarioTask(scenario.get(), 5.0, runs));
    task->run();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(scenario->getQueue().empty());
    EXPECT_DOUBLE_EQ(task->getTime(), 5.0);
    EXPECT_FALSE(task->isBlocking() || task->isAutoRelease() || task->isDone() || task->isRunOnClear());
    EXPECT_TRUE(task->isCancelable());
}

} // namespace
