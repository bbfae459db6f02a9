#pragma once

#include <string>
#include <vector>

#include "apps/assetgen/languagewords.h"
#include "apps/assetgen/textwriter.h"

namespace quarn::assetgen {

// The pictures of the level board, the possessions and the achievements
// screens. Those screens place large windows partly outside the window of
// the game, over each other and over the text the game writes on them, so
// their pictures keep their ink where it is seen and leave the rest clear.

// The keys drawn here that no other list names: each level's buttons and
// card, and the manual pages of the battery and the rocket.
std::vector<std::string> boardOnlyKeys();

// Draws the key's picture into the file; false when the key is not one of
// these screens'.
bool drawBoardPicture(const std::string& key, const std::string& path, const LanguageWords& words,
                      const TextWriter& writer);

// The lock laid over a locked achievement's icon: a padlock on a clear
// ground, so that the dimmed icon shows around it.
void drawAchievementLock(const std::string& path);

} // namespace quarn::assetgen
