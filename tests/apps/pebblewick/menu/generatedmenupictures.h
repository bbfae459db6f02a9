#pragma once

// The generated menu pictures under the keys the game's preloader gives
// them: the generator's list (menutextures.lua), in the given language where
// it has pictures of its own, and the pictures the preloader names itself.

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace quarn::pebblewick::test {

inline const std::filesystem::path GENERATED_PICTURES =
    std::filesystem::path(QUARN_SOURCE_DIR) / "assets" / "textures" / "generated";

// Empty when the list is missing.
inline std::map<std::string, std::string> generatedMenuPictures(const std::string& language = "en")
{
    std::map<std::string, std::string> files;
    std::ifstream in(GENERATED_PICTURES / "menutextures.lua");
    if (!in)
        return files;
    const std::regex entry("\\[\"([^\"]+)\"\\] = \"([^\"]+)\"");
    const std::regex table("^    ([a-z]+) = \\{");
    std::string section = "en";
    bool inLanguages = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (line.rfind("menulanguages", 0) == 0)
            inLanguages = true;
        if (inLanguages && std::regex_search(line, match, table))
            section = match[1];
        if (std::regex_search(line, match, entry) && (!inLanguages || section == language))
            files[match[1]] = match[2];
    }
    files["textures.menu.cursor"] = "menu_cursor.png";
    files["textures.menu.transparent"] = "menu_transparent.png";
    files["textures.menu.achievements.locked"] = "achievement_locked.png";
    files["textures.levelloadingscreen"] = "levelloadingscreen.png";
    // The achievements' icons, under their icon names, where the language
    // has none of its own.
    for (const auto& file : std::filesystem::directory_iterator(GENERATED_PICTURES)) {
        const std::string name = file.path().stem().string();
        if (name.rfind("achievements_", 0) == 0 && file.path().extension() == ".png")
            files.emplace("textures.menu.achievements." + name.substr(13), file.path().filename().string());
    }
    return files;
}

} // namespace quarn::pebblewick::test
