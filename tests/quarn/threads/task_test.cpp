#include <gtest/gtest.h>

#include <vector>

#include "quarn/threads/task.h"

namespace quarn::threads {
namespace {

// Without a listener the work goes on while steps are left; the fraction is
// clamped, and nothing to do counts as done.
TEST(HeavyTaskTest, ProgressWithoutAListenerGoesOnWhileWorkIsLeft)
{
    struct Case
    {
        std::uint32_t total, done;
        float fraction;
        bool goOn;
    };
    const Case cases[] = {{0, 0, 1.0f, false}, {4, 0, 0.0f, true}, {4, 3, 0.75f, true}, {4, 4, 1.0f, false},
                          {4, 9, 1.0f, false}};
    for (const Case& c : cases) {
        HeavyTask task;
        task.setProgressTotal(c.total);
        task.setProgressDone(c.done);
        EXPECT_FLOAT_EQ(task.getProgressFraction(), c.fraction) << c.total << " " << c.done;
        EXPECT_EQ(task.progress(), c.goOn) << c.total << " " << c.done;
    }
}

// Every change of a count reaches the listener, whose answer decides.
TEST(HeavyTaskTest, ListenersSeeEveryChangeAndDecide)
{
    HeavyTask task;
    std::vector<float> seen;
    bool goOn = true;
    task.setProgressListener([&](float fraction) {
        seen.push_back(fraction);
        return goOn;
    });
    task.setProgressTotal(2);
    task.setProgressDone(1);
    task.setProgressDone(2);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_TRUE(task.progress()) << "the listener may go on past the end";
    goOn = false;
    task.setProgressDone(0);
    EXPECT_FALSE(task.progress());
}

} // namespace
} // namespace quarn::threads
