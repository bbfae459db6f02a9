/*
 * Ties one statistic value to one achievement: the constructor fixes the three numbers, and
 * statChanged compares a reported change with them. It keeps no profile, since the one to unlock
 * on comes with the call.
 */
#pragma once

#include "apps/pebblewick/pellix/progressstatlistener.h"

namespace quarn::pebblewick::persistence {

// Unlocks one achievement once a statistic reaches a threshold.
class AchievementStatListener : public pellix::ProgressStatListener
{
public:
    AchievementStatListener(int achievement, int stat, int threshold)
        : m_achievement(achievement), m_stat(stat), m_threshold(threshold)
    {
    }

    void statChanged(int index, int newValue, int oldValue, PlayerProfile& profile) override;

    int getAchievement() const { return m_achievement; }
    int getStat() const { return m_stat; }
    int getThreshold() const { return m_threshold; }

private:
    int m_achievement;
    int m_stat;
    int m_threshold;
};

} // namespace quarn::pebblewick::persistence
