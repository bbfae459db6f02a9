/*
 * Checks how profile records are summed per body and per island, and how a space hands them to its
 * profilers. The first two tests feed hand-made records straight into process, using collision
 * objects that belong to no world. The last one steps a real space and watches which records reach
 * the profilers and in what order.
 */
#include "quarn/modules/bullet/profile/bulletprofiler.h"

#include <btBulletDynamicsCommon.h>

#include "tests/quarn/modules/bullet/bulletfixtures.h"

namespace quarn::bullet::test {
namespace {

using profile::BulletBodyProfiler;
using profile::BulletIslandProfiler;
using profile::BulletProfileRecord;
using profile::BulletProfileRecordSet;

class BulletProfilerTest : public ::testing::Test
{
protected:
    btCollisionObject a;
    btCollisionObject b;

    static BulletProfileRecord record(const btCollisionObject& object, std::uint64_t time, std::uint32_t count)
    {
        return BulletProfileRecord{&object, "", "", time, count};
    }
};

TEST_F(BulletProfilerTest, BodyProfilerGroupsRunsOfOneObject)
{
    BulletProfileRecordSet set;
    // The two neighbouring records of a merge into one result with time 5 + 7 = 12 and count 1 + 2
    // = 3.
    set.records = {record(a, 5, 1), record(a, 7, 2), record(b, 1, 1)};
    BulletBodyProfiler profiler;
    profiler.process(set);
    ASSERT_EQ(profiler.results().size(), 2u);
    EXPECT_EQ(profiler.results()[0].object, &a);
    EXPECT_EQ(profiler.results()[0].time, 12u);
    EXPECT_EQ(profiler.results()[0].count, 3u);
    EXPECT_EQ(profiler.results()[1].time, 1u);
    EXPECT_EQ(profiler.totalTime(), 13u);
    EXPECT_EQ(profiler.totalCount(), 4u);

    // Here b separates the two records of a, so they stay apart and give three results. The
    // results of the first call are gone, or there would be five.
    set.records = {record(a, 1, 1), record(b, 1, 1), record(a, 1, 1)};
    profiler.process(set);
    EXPECT_EQ(profiler.results().size(), 3u);
}

TEST_F(BulletProfilerTest, IslandProfilerKeepsIslandsSeenBefore)
{
    // No world assigns island tags here, so they are set by hand. The larger tag comes first in
    // the records to show that the result is sorted.
    a.setIslandTag(7);
    b.setIslandTag(3);
    BulletProfileRecordSet set;
    set.records = {record(a, 5, 1), record(b, 2, 1)};
    BulletIslandProfiler profiler;
    profiler.process(set);
    ASSERT_EQ(profiler.islands().size(), 2u);
    EXPECT_EQ(profiler.islands()[0].tag, 3) << "sorted by tag";
    EXPECT_EQ(profiler.islands()[1].time, 5u);
    ASSERT_EQ(profiler.islands()[1].objects.size(), 1u);

    // The island with tag 7 has no record this time. It keeps its place in the list, with its sums
    // and objects cleared.
    set.records = {record(b, 4, 2)};
    profiler.process(set);
    ASSERT_EQ(profiler.islands().size(), 2u);
    EXPECT_EQ(profiler.islands()[1].time, 0u);
    EXPECT_EQ(profiler.islands()[1].count, 0u);
    EXPECT_TRUE(profiler.islands()[1].objects.empty());
    EXPECT_EQ(profiler.islands()[0].count, 2u);
}

TEST_F(BulletProfilerTest, SpaceDropsUncountedRecordsAndRunsProfilersInOrder)
{
    RefPtr<BulletSpace> space = new BulletSpace;
    struct Recording : profile::BulletProfiler
    {
        std::vector<std::size_t>* order;
        std::size_t id;
        // A start value other than 0 shows that process really ran when seen is 0 later.
        std::size_t seen = 99;
        void process(const BulletProfileRecordSet& set) override
        {
            seen = set.records.size();
            order->push_back(id);
        }
    };
    std::vector<std::size_t> order;
    Recording first;
    first.order = &order;
    first.id = 1;
    // The copy takes over the pointer to order, so both profilers write to the same list.
    Recording second = first;
    second.id = 2;
    space->addProfiler(&first);
    space->addProfiler(&second);
    space->profileRecords().records = {record(a, 5, 1)};
    space->simulate(0.0, 0.01);
    EXPECT_EQ(first.seen, 0u) << "the records were reset and their zero counts dropped";
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 2}));
    space->removeProfiler(&first);
    space->simulate(0.0, 0.01);
    // Two entries from the first step and one more from second, the profiler still registered.
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(space->profileRecords().space, space.get());
}

} // namespace
} // namespace quarn::bullet::test
