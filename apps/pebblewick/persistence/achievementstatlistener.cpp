/*
 * Compares a reported statistic change with one threshold; asking first whether the achievement is
 * unlocked keeps later changes from logging it again.
 */
#include "apps/pebblewick/persistence/achievementstatlistener.h"

#include "apps/pebblewick/persistence/playerprofile.h"

namespace quarn::pebblewick::persistence {

void AchievementStatListener::statChanged(int index, int newValue, int, PlayerProfile& profile)
{
    if (index == m_stat && newValue >= m_threshold && !profile.isAchievementUnlocked(m_achievement))
        profile.unlockAchievement(m_achievement);
}

} // namespace quarn::pebblewick::persistence
