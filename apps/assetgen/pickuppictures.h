#pragma once

#include <filesystem>
#include <string>

namespace quarn::assetgen {

// The pictures of the level's pick-ups: the tape's and the boring stone's
// model pictures (their models name them in their material files) and the
// corona sheets of two by two frames the game plays behind every pick-up.
void drawPickupPictures(const std::filesystem::path& folder);

// The player's radio display, a sheet of four by four frames: the first
// eight idle and talking, the last eight the bright pulse shown when the
// game is saved.
void drawRadioDisplay(const std::string& path);

} // namespace quarn::assetgen
