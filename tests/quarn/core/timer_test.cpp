/*
 * Timer arithmetic is checked with a clock that the test moves by hand, so spans are exact, and
 * once with the default clock.
 */
#include "quarn/core/timer.h"

#include <gtest/gtest.h>

namespace {

double g_now = 0;
double fakeClock()
{
    return g_now;
}

using quarn::core::Timer;

TEST(Timer, PauseLeavesThePausedSpanOut)
{
    g_now = 100;
    quarn::core::TimerRefPtr timer(new Timer(&fakeClock));
    EXPECT_EQ(Timer::TIMER_STOPPED, timer->state());
    timer->pause(); // stopped: nothing
    EXPECT_EQ(Timer::TIMER_STOPPED, timer->state());
    EXPECT_EQ(0.0, timer->getTime());

    timer->start();
    g_now += 2;
    timer->pause();
    g_now += 5;
    EXPECT_DOUBLE_EQ(2, timer->getTime());
    timer->start();
    g_now += 1;
    EXPECT_EQ(Timer::TIMER_RUNNING, timer->state());
    // The clock stands at 108: two seconds before the pause and one after it count, the five
    // between do not.
    EXPECT_DOUBLE_EQ(3, timer->getTime());
    timer->start(); // running: unchanged
    EXPECT_DOUBLE_EQ(3, timer->getTime());
    timer->stop();
    EXPECT_EQ(0.0, timer->getTime());
}

TEST(Timer, DefaultClockRuns)
{
    Timer timer;
    timer.start();
    EXPECT_GE(timer.getTime(), 0.0);
}

} // namespace
