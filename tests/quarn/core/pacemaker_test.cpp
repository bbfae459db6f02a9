/*
 * Drives a dispatcher that turns the caller's time into a scaled and offset time and passes it,
 * with a step, to the registered objects in order. Recorders write their calls into one shared
 * journal, so tests can compare the sequence of names, times and steps. A recorder's action runs
 * inside its own update and adds, removes or rescales from there, which shows how changes to the
 * list are handled while it is being walked.
 */
#include "quarn/core/pacemaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quarn::logic::Pacemaker;

struct Call
{
    std::string who;
    double time;
    double step;
    // Compares the doubles exactly, so tests whose steps may be rounded check single fields
    // instead.
    bool operator==(const Call&) const = default;
};

// GoogleTest prints a Call through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Call& call)
{
    return out << call.who << "(" << call.time << ", " << call.step << ")";
}

// Records its updates into a shared journal and can act while updated.
struct Recorder : quarn::core::Updateable
{
    Recorder(std::string name, std::vector<Call>& journal) : m_name(std::move(name)), m_journal(journal) {}
    void update(double time, double step) override
    {
        m_journal.push_back({m_name, time, step});
        if (m_action)
            m_action();
    }
    std::string m_name;
    std::vector<Call>& m_journal;
    std::function<void()> m_action;
};

struct PacemakerTest : testing::Test
{
    Pacemaker pacemaker;
    std::vector<Call> journal;
    Recorder a{"a", journal};
    Recorder b{"b", journal};
    Recorder c{"c", journal};
};

TEST_F(PacemakerTest, StepsFollowTheScaledTime)
{
    pacemaker.addUpdateable(&a);
    // The step is the distance from the previous time, 5 − 0 = 5, and not the 0.1 passed in.
    pacemaker.update(5, 0.1);
    pacemaker.update(5, 0.1); // time stood still: the caller's step counts
    pacemaker.tick(3);        // time went back, step 0
    EXPECT_EQ((std::vector<Call>{{"a", 5, 5}, {"a", 5, 0.1}, {"a", 3, 0}}), journal);
    EXPECT_DOUBLE_EQ(3, pacemaker.getFrameTime());
    EXPECT_DOUBLE_EQ(0, pacemaker.getDeltaTime());
}

TEST_F(PacemakerTest, ScaleAndOffsetShapeTheTime)
{
    pacemaker.addUpdateable(&a);
    pacemaker.setUpdateTimeOffset(1);
    pacemaker.setUpdateTimeScale(2);
    // The two setters may already have updated the recorder, and those entries would disturb the
    // count below.
    journal.clear();
    pacemaker.update(3, 0.5);
    ASSERT_EQ(1u, journal.size());
    // The offset is added before scaling: (3 + 1) × 2 = 8.
    EXPECT_DOUBLE_EQ(8, journal[0].time);
    pacemaker.update(3, 0.5);
    EXPECT_DOUBLE_EQ(1.0, journal.back().step); // scale × caller step
}

TEST_F(PacemakerTest, ChangingScaleOrOffsetUpdatesAtOnce)
{
    pacemaker.addUpdateable(&a);
    pacemaker.update(4, 1);
    journal.clear();
    // Setting the value already in force is no change and triggers no update.
    pacemaker.setUpdateTimeScale(1.0f);
    EXPECT_TRUE(journal.empty());

    pacemaker.setUpdateTimeScale(0.5f); // time jumps down: step is K × old step
    ASSERT_EQ(1u, journal.size());
    // The scaled time is 4 × 0.5 = 2, below the previous 4, so the difference cannot serve as the
    // step. It is taken from the last step of 4 instead, also giving 2.
    EXPECT_EQ((Call{"a", 2, 0.5 * 4}), journal[0]);

    pacemaker.setUpdateTimeOffset(2); // moves by (2 − 0) × 0.5
    ASSERT_EQ(2u, journal.size());
    // The unscaled time is still 4, so the new time is (4 + 2) × 0.5 = 3.
    EXPECT_DOUBLE_EQ(3, journal[1].time);
    EXPECT_DOUBLE_EQ(1, journal[1].step);
    pacemaker.setUpdateTimeOffset(2);
    EXPECT_EQ(2u, journal.size());
}

TEST_F(PacemakerTest, MaximumFrequencySkipsShortStepsWithoutCarryingThem)
{
    pacemaker.addUpdateable(&a);
    // A limit of 10 per second means a shortest step of 0.1. The step of 0.05 to time 1.05 is
    // dropped and not saved up: the update at 1.2 gets 0.15, not 0.2.
    pacemaker.setMaximumUpdateFrequency(10);
    pacemaker.update(1.0, 1.0);
    pacemaker.update(1.05, 0.05);
    pacemaker.update(1.2, 0.15);
    ASSERT_EQ(2u, journal.size());
    EXPECT_DOUBLE_EQ(1.0, journal[0].step);
    EXPECT_NEAR(0.15, journal[1].step, 1e-12);
}

TEST_F(PacemakerTest, DisabledUpdateChangesNothing)
{
    pacemaker.addUpdateable(&a);
    pacemaker.update(2, 1);
    pacemaker.setUpdateEnabled(false);
    pacemaker.update(7, 1);
    EXPECT_EQ(1u, journal.size());
    // The refused update to 7 leaves both the frame time and the step at their values from the
    // first one.
    EXPECT_DOUBLE_EQ(2, pacemaker.getFrameTime());
    EXPECT_DOUBLE_EQ(2, pacemaker.getDeltaTime());
}

TEST_F(PacemakerTest, RemovalDuringUpdateIsDeferred)
{
    for (Recorder* r : {&a, &b, &c})
        pacemaker.addUpdateable(r);
    a.m_action = [&] {
        pacemaker.removeUpdateable(&a); // still updated this time
        pacemaker.removeUpdateable(&c); // not reached yet: skipped
        // A pending removal already counts as gone for contains, while the list keeps its 3
        // entries so that the running loop stays valid.
        EXPECT_FALSE(pacemaker.contains(&c));
        EXPECT_EQ(3u, pacemaker.getUpdateables().size());
    };
    pacemaker.update(1, 1);
    a.m_action = nullptr;
    pacemaker.update(2, 1);
    EXPECT_EQ((std::vector<Call>{{"a", 1, 1}, {"b", 1, 1}, {"b", 2, 1}}), journal);
    EXPECT_EQ(std::vector<quarn::core::Updateable*>{&b}, pacemaker.getUpdateables());
}

TEST_F(PacemakerTest, AdditionsDuringUpdateRunNextTime)
{
    pacemaker.addUpdateable(&a);
    a.m_action = [&] {
        // Enough additions to move the list's storage.
        for (int i = 0; i < 64; ++i)
            pacemaker.addUpdateable(&b);
        a.m_action = nullptr;
    };
    pacemaker.update(1, 1);
    EXPECT_EQ(1u, journal.size());
    pacemaker.update(2, 1);
    // The first update reaches just a. The second one adds a and the 64 entries of b, 65 calls.
    EXPECT_EQ(1u + 65u, journal.size());
}

TEST_F(PacemakerTest, DuplicatesLeaveOneAtATimeOutsideAnUpdateAllAtOnceInside)
{
    pacemaker.addUpdateable(&a);
    pacemaker.addUpdateable(&a);
    pacemaker.removeUpdateable(&a);
    EXPECT_EQ(1u, pacemaker.getUpdateables().size());

    pacemaker.addUpdateable(&a);
    pacemaker.addUpdateable(&b);
    // The list is now a, a, b. Both entries of a have run by the time b asks for the removal,
    // which makes 3 calls, and the one request then takes out both.
    b.m_action = [&] { pacemaker.removeUpdateable(&a); };
    pacemaker.update(1, 1);
    EXPECT_EQ(std::vector<quarn::core::Updateable*>{&b}, pacemaker.getUpdateables());
    EXPECT_EQ(3u, journal.size());
}

TEST_F(PacemakerTest, RemoveAllDuringUpdateWaitsForTheEnd)
{
    for (Recorder* r : {&a, &b})
        pacemaker.addUpdateable(r);
    a.m_action = [&] { pacemaker.removeAllUpdateables(); };
    pacemaker.update(1, 1);
    // The entry for b is still in the list after a has run but must be skipped, so a single call
    // is logged.
    EXPECT_EQ(1u, journal.size());
    EXPECT_TRUE(pacemaker.getUpdateables().empty());
}

TEST_F(PacemakerTest, ExceptionLeavesRemovalsPendingUntilTheNextUpdate)
{
    for (Recorder* r : {&a, &b})
        pacemaker.addUpdateable(r);
    a.m_action = [&] {
        pacemaker.removeUpdateable(&b);
        throw std::runtime_error("update failed");
    };
    EXPECT_THROW(pacemaker.update(1, 1), std::runtime_error);
    // The exception leaves update before the list is tidied, so b is still an entry although
    // contains already denies it. The next update finishes that removal.
    EXPECT_EQ(2u, pacemaker.getUpdateables().size());
    EXPECT_FALSE(pacemaker.contains(&b));
    a.m_action = nullptr;
    pacemaker.update(2, 1);
    EXPECT_EQ(std::vector<quarn::core::Updateable*>{&a}, pacemaker.getUpdateables());
    // Not updating any more: removals act at once.
    pacemaker.removeUpdateable(&a);
    EXPECT_TRUE(pacemaker.getUpdateables().empty());
}

TEST_F(PacemakerTest, ContainsSearchesNestedPacemakers)
{
    Pacemaker nested;
    nested.addUpdateable(&a);
    pacemaker.addUpdateable(&nested);
    // The search goes down into the nested pacemaker, which is itself registered as an updateable.
    EXPECT_TRUE(pacemaker.contains(&a));
    EXPECT_FALSE(pacemaker.contains(&b));
    EXPECT_FALSE(pacemaker.contains(nullptr));
    pacemaker.update(1, 1);
    EXPECT_EQ((std::vector<Call>{{"a", 1, 1}}), journal);
}

TEST_F(PacemakerTest, ScaleChangeFromInsideAnUpdateKeepsRemovalsDeferred)
{
    for (Recorder* r : {&a, &b, &c})
        pacemaker.addUpdateable(r);
    a.m_action = [&] {
        a.m_action = nullptr;
        pacemaker.removeUpdateable(&b);
        pacemaker.setUpdateTimeScale(2); // a nested update
        // The scale change above has run a whole nested update. Its end must not mark the outer
        // one as finished, or this removal would erase an entry from the list that the outer loop
        // is still walking.
        pacemaker.removeUpdateable(&c);
    };
    pacemaker.update(1, 1);
    EXPECT_EQ(std::vector<quarn::core::Updateable*>{&a}, pacemaker.getUpdateables());
}

TEST(PacemakerFrame, EndFrameStoresTheFrameStep)
{
    // These static calls work on the shared instance, not on a pacemaker owned by a test.
    Pacemaker::beginFrame();
    Pacemaker::endFrame(0.25);
    EXPECT_DOUBLE_EQ(0.25, Pacemaker::instance().getDeltaTime());
}

} // namespace
