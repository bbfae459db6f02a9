#include <gtest/gtest.h>

#include "apps/pebblewick/level/level.h"

namespace {

using quarn::pebblewick::Level;

TEST(LevelConstruction, StartsInactiveWithStatisticsVisibleAndNothingBuilt)
{
    quarn::core::RefPtr<Level> level(new Level("tutorial", "tutorial.lua"));
    EXPECT_TRUE(level->isLevel());
    EXPECT_EQ(level->getState(), Level::STAGE_INACTIVE);
    EXPECT_TRUE(level->isStatisticsVisible());
    EXPECT_EQ(level->getResourcesPending(), 0);
    EXPECT_EQ(level->getWorldModel(), nullptr);
    EXPECT_EQ(level->getSpace(), nullptr);
    EXPECT_EQ(level->getNextLevel(), nullptr);
    EXPECT_NE(level->getUniformManager(), nullptr);
}

} // namespace
