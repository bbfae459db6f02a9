#pragma once

namespace quarn::pebblewick::persistence {
class PlayerProfile;
}

namespace quarn::pebblewick::pellix {

// Told when the profile unlocks an achievement or clears them all.
class AchievementListener
{
public:
    virtual ~AchievementListener() = default;
    virtual void achievementUnlocked(int index, persistence::PlayerProfile& profile) = 0;
    virtual void achievementsReset() = 0;
};

} // namespace quarn::pebblewick::pellix
