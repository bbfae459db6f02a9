/*
 * Checks that a lock keeps a crystal's performatable flag at false while the crystal is its
 * entity, and that the crystal's earlier value returns when the last lock lets go. Locks on one
 * crystal share a count, read through the static lockCount. The tests move locks with setEntity,
 * copying and destruction, and look at the flag or the count after each move.
 */
#include "apps/pebblewick/model/performatablentitylock.h"

#include <gtest/gtest.h>

#include <optional>

#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/genericentity.h"

namespace quarn::pebblewick {
namespace {

using quarn::core::RefPtr;

TEST(PerformatablEntityLockTest, ALockClearsTheFlagAndHandsBackTheCrystalsOwnValue)
{
    // Both starting values are needed: with true alone, a lock that just set the flag to true on
    // release would pass.
    for (const bool initial : {true, false}) {
        RefPtr<Crystal> crystal(new Crystal);
        crystal->setPerformatable(initial);
        {
            PerformatablEntityLock lock;
            lock.setEntity(crystal.get());
            EXPECT_FALSE(crystal->isPerformatable()) << initial;
            // Taking the held crystal again keeps its own value saved.
            lock.setEntity(crystal.get());
            EXPECT_FALSE(crystal->isPerformatable()) << initial;
            EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 1);
        }
        EXPECT_EQ(crystal->isPerformatable(), initial) << "the destructor lets go";
        EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 0);
    }
}

TEST(PerformatablEntityLockTest, TwoLocksOnOneCrystalKeepItUntilTheLastLetsGo)
{
    RefPtr<Crystal> crystal(new Crystal);
    // Optionals let reset() destroy each lock at a chosen moment instead of at the end of the
    // scope.
    std::optional<PerformatablEntityLock> walking(std::in_place), rope(std::in_place);
    walking->setEntity(crystal.get());
    rope->setEntity(crystal.get());
    EXPECT_EQ(PerformatablEntityLock::lockCount(crystal.get()), 2);
    walking->setEntity(nullptr);
    EXPECT_FALSE(crystal->isPerformatable()) << "the rope still holds it";
    // This lock already holds nothing, so its destructor must not take away the rope's hold.
    walking.reset();
    EXPECT_FALSE(crystal->isPerformatable());
    rope.reset();
    EXPECT_TRUE(crystal->isPerformatable());

    // A copied lock is a lock of its own.
    PerformatablEntityLock first;
    first.setEntity(crystal.get());
    {
        PerformatablEntityLock copy(first);
        // From here the copy is the only holder.
        first.setEntity(nullptr);
        EXPECT_FALSE(crystal->isPerformatable());
    }
    EXPECT_TRUE(crystal->isPerformatable());
}

TEST(PerformatablEntityLockTest, OtherEntitiesAreHeldButUntouchedAndSwitchingMovesTheLock)
{
    RefPtr<GenericEntity> other(new GenericEntity);
    RefPtr<Crystal> crystal(new Crystal), next(new Crystal);
    PerformatablEntityLock lock;
    lock.setEntity(other.get());
    EXPECT_EQ(lock.getEntity(), other.get());
    EXPECT_EQ(PerformatablEntityLock::lockCount(other.get()), 0);
    lock.setEntity(crystal.get());
    EXPECT_FALSE(crystal->isPerformatable());
    // The old crystal must be released by this same call, with no setEntity(nullptr) between.
    lock.setEntity(next.get());
    EXPECT_TRUE(crystal->isPerformatable());
    EXPECT_FALSE(next->isPerformatable());
    lock.setEntity(nullptr);
    EXPECT_TRUE(next->isPerformatable());
}

} // namespace
} // namespace quarn::pebblewick
