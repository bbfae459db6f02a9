#pragma once

#include <string>
#include <vector>

namespace quarn::pebblewick::selftests {

// Whether the effective game is "episode1", the one whose tables exist.
bool isEpisode1Game();
// The texts the cutscene scripts of a level show that the level's and the
// feedback table lack; each is reported on the standard output. Throws
// when the level's cutscene directory or the text-recording script is
// missing, or a script fails.
int countMissingLevelTexts(const std::string& level);
// The player feedback texts the feedback table lacks.
int countMissingFeedbackTexts();
// The loading-screen hints 1 to 21 that the hints table lacks.
int countMissingHintTexts();
// The texts of the possessions screen the menu table lacks.
int countMissingMenuTexts(const std::vector<std::string>& descriptions);

// The feedback texts, in the order they are looked up.
const std::vector<std::string>& feedbackTexts();

} // namespace quarn::pebblewick::selftests
