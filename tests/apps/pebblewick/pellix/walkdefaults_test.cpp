/*
 * Loads the game's default settings from the source tree and checks that the push and kick keys
 * exist and that three of their values lie in a usable range.
 */
#include <gtest/gtest.h>

#include <string>

#include "apps/pebblewick/settings/settingscontainer.h"

namespace quarn::pebblewick {
namespace {

TEST(WalkDefaultsTest, TheGamesDefaultsCarryThePushAndKickTuning)
{
    settings::SettingsContainer defaults("defaults");
    defaults.loadFromFile(std::string(QUARN_SOURCE_DIR) + "/assets/defaults.txt");
    for (const char* key : {"pellix.push.maxSurfaceAngle", "pellix.kick.maxMass", "pellix.push.slowDownFactor",
                            "pellix.push.stoneKillsPellixThreshold", "pellix.push.offset", "pellix.push.forcePerMass",
                            "pellix.push.pitch", "pellix.push.angularFactor", "pellix.push.maxMass"})
        EXPECT_TRUE(defaults.hasValue(key)) << key;
    // std::stof throws on text that does not start with a number, so a malformed default fails the
    // test too.
    const float slowDown = std::stof(defaults.getValue("pellix.push.slowDownFactor"));
    EXPECT_GT(slowDown, 0.0f) << "a push that stops the player dead";
    // Exactly 1 is allowed and means a push without slowing.
    EXPECT_LE(slowDown, 1.0f);
    EXPECT_GT(std::stof(defaults.getValue("pellix.kick.maxMass")), 0.0f) << "nothing would be kicked";
    EXPECT_GT(std::stof(defaults.getValue("pellix.push.stoneKillsPellixThreshold")), 0.0f);
}

} // namespace
} // namespace quarn::pebblewick
