#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "apps/pebblewick/pellix/achievementlistener.h"
#include "apps/pebblewick/persistence/playerprofile.h"

namespace quarn::pebblewick {

// The ids of the part achievements a summary achievement stands for, in
// order; empty for an index that sums up nothing.
const std::vector<const char*>& partAchievementIds(int parent);

// Unlocks the summary achievement PARENT once all COUNT of its part
// achievements are unlocked. The parts are scripts' achievements, looked up
// by id when the listener is made; one the scripts had not registered then
// never counts as unlocked.
template <int PARENT, int COUNT> class ParentAchievementListener : public pellix::AchievementListener
{
public:
    explicit ParentAchievementListener(persistence::PlayerProfile& profile)
    {
        const std::vector<const char*>& ids = partAchievementIds(PARENT);
        for (int i = 0; i < COUNT; ++i)
            m_parts[i] = i < static_cast<int>(ids.size()) ? profile.achievementIndex(ids[i]) : -1;
    }

    void achievementUnlocked(int index, persistence::PlayerProfile& profile) override
    {
        if (std::find(m_parts.begin(), m_parts.end(), index) == m_parts.end())
            return;
        const persistence::PlayerProfile::Flags& flags = profile.getAchievementFlags();
        for (std::int32_t part : m_parts)
            if (part < 0 || part >= static_cast<std::int32_t>(flags.size()) || flags[part] < 1)
                return;
        profile.unlockAchievement(PARENT);
    }
    void achievementsReset() override {}

    const std::array<std::int32_t, COUNT>& getParts() const { return m_parts; }

private:
    std::array<std::int32_t, COUNT> m_parts{};
};

// "GODS_ALL" over the seven "GODS_" achievements, "BONUS_ALL" over the five
// "BONUS_" ones.
using GodsAchievementListener = ParentAchievementListener<9, 7>;
using BonusAchievementListener = ParentAchievementListener<22, 5>;

} // namespace quarn::pebblewick
