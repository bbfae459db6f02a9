/*
 * Turns achievement events into bubbles shown through the scenario under the name "radio", and
 * does nothing when it was given no scenario.
 */
#include "apps/pebblewick/level/bubbleachievementlistener.h"

#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"

namespace quarn::pebblewick::scenario {

std::wstring BubbleAchievementListener::announcement(const std::wstring& title, const std::string& icon)
{
    // The icon name is widened char by char, which keeps plain ASCII names intact. Icon "star" and
    // title "Rock" give "Unlocked", the starred line naming textures.menu.achievements.star, a
    // blank line and "Rock".
    return L"Unlocked\n****[textures.menu.achievements." + std::wstring(icon.begin(), icon.end()) +
           L"]****\n\n" + title;
}

void BubbleAchievementListener::achievementUnlocked(int index, persistence::PlayerProfile& profile)
{
    if (!m_scenario)
        return;
    std::wstring title;
    std::wstring description;
    std::string icon;
    profile.getAchievementTexts(index, title, description, icon);
    m_scenario->showBubbleText("radio", announcement(title, icon), BUBBLE_SECONDS);
}

void BubbleAchievementListener::achievementsReset()
{
    // The text key is spelled as the language tables have it.
    if (m_scenario)
        m_scenario->showBubble("radio", "You're achievements are gone!", 0.0f);
}

} // namespace quarn::pebblewick::scenario
