#include <gtest/gtest.h>

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/modules/lua/luascript.h"

namespace {

using quarn::pebblewick::Level;

// What a stage list does with levels: make them by name and script, chain
// them, hide one's statistics and hand them to the stage manager. The
// parts that exist only once a level has loaded read as nil before.
TEST(LevelReflection, AStageListScriptMakesChainsAndAddsLevels)
{
    quarn::pebblewick::StageManager manager;
    quarn::core::RefPtr<quarn::lua::LuaScript> script(new quarn::lua::LuaScript);
    script->loadString("local manager = quarn.pebblewick.StageManager.instance()\n"
                       "local cliff = quarn.pebblewick.Level('cliff', 'cliff.lua')\n"
                       "local bridge = quarn.pebblewick.Level('bridge', 'bridge.lua')\n"
                       "cliff.nextLevel = bridge\n"
                       "bridge.statisticsVisible = false\n"
                       "assert(cliff.statisticsVisible)\n"
                       "assert(cliff.worldModel == nil and cliff.space == nil and cliff.scenario == nil)\n"
                       "assert(cliff.uniformManager ~= nil)\n"
                       "assert(cliff:fluffScene() == nil and cliff.particleScene == nil)\n"
                       "assert(cliff.timeFactor == 1)\n"
                       "manager:addStage(cliff)\n"
                       "manager:addStage(bridge)\n",
                       "stages.lua");
    script->run();
    auto* cliff = dynamic_cast<Level*>(manager.getStageByName("cliff"));
    auto* bridge = dynamic_cast<Level*>(manager.getStageByName("bridge"));
    ASSERT_NE(cliff, nullptr);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(cliff->getScriptFilename(), "cliff.lua");
    EXPECT_EQ(cliff->getNextLevel(), bridge);
    EXPECT_FALSE(bridge->isStatisticsVisible());
}

} // namespace
