#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/assetgen/languagewords.h"
#include "apps/assetgen/textwriter.h"

namespace quarn::assetgen {

// The pictures of the menus and speech bubbles, by resource key. Their keys
// are many and follow rules, so they are listed here once and handed to the
// preloader as a generated script.
std::vector<std::string> menuAndBubbleKeys();

// "textures.menu.common.boxno" is drawn into "menu_common_boxno.png".
std::string fileForKey(const std::string& key);

// Draws every key's picture, each button and title with its word from the
// menu language table ("en"), and once more in each other language of the
// table whose words differ, and writes the script that lists them, with
// the other languages' entries of pictures drawn elsewhere (lines of the
// script's language lists, by language).
void drawMenuPictures(const std::filesystem::path& folder, const std::map<std::string, LanguageWords>& languages,
                      const TextWriter& writer, const std::map<std::string, std::string>& otherTranslated = {});

// The level screens stretch their 512 wide pictures over a 16:9 area that
// covers the window: a 5:4 window shows only the middle 70 % of the width,
// so the words stay between these columns.
constexpr int SCREEN_LEFT = 96;
constexpr int SCREEN_RIGHT = 416;

// A logo: a crystal over a name, and a line under it.
void drawLogo(const std::string& path, const TextWriter& writer, const std::string& name, const std::string& line);

} // namespace quarn::assetgen
