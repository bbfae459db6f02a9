#pragma once

#include <string>

#include "apps/pebblewick/pellix/achievementlistener.h"

namespace quarn::pebblewick {
class Scenario;
}

namespace quarn::pebblewick::scenario {

// Announces every newly unlocked achievement as a speech bubble of the
// radio, and a reset of them all.
class BubbleAchievementListener : public pellix::AchievementListener
{
public:
    static constexpr float BUBBLE_SECONDS = 2.0f;

    explicit BubbleAchievementListener(Scenario* scenario) : m_scenario(scenario) {}

    void achievementUnlocked(int index, persistence::PlayerProfile& profile) override;
    void achievementsReset() override;

    // The bubble's text: the icon between two rows of stars and the title;
    // the description is not shown.
    static std::wstring announcement(const std::wstring& title, const std::string& icon);
    Scenario* getScenario() const { return m_scenario; }

private:
    Scenario* m_scenario;
};

} // namespace quarn::pebblewick::scenario
