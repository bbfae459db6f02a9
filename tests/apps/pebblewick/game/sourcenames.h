#pragma once

// Names the game's code spells out, read from its sources: the string
// literals that are plain names (letters, digits, '_', '.', ':'), so that
// tests of the game's content follow the code without a list of their own.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace quarn::pebblewick::test {

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

inline bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ':';
}

// Every distinct string literal of the game's sources below the source tree that is a plain name
// (letters, digits, '_', '.', ':') and that the filter accepts.
inline std::set<std::string> namesInSources(const std::filesystem::path& source,
                                            const std::function<bool(const std::string&)>& accept)
{
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "apps/pebblewick")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string text = readText(entry.path());
        // Comments and character literals are passed over, so that every
        // double quote seen opens or closes a string literal.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "//") == 0) {
                i = text.find('\n', i);
                if (i == std::string::npos)
                    break;
            } else if (text.compare(i, 2, "/*") == 0) {
                i = text.find("*/", i + 2);
                if (i == std::string::npos)
                    break;
                ++i;
            } else if (text[i] == '\'') {
                for (++i; i < text.size() && text[i] != '\''; ++i)
                    if (text[i] == '\\')
                        ++i;
            } else if (text[i] == '"') {
                std::string literal;
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\')
                        ++i;
                    if (i < text.size())
                        literal += text[i];
                }
                if (!literal.empty() && std::all_of(literal.begin(), literal.end(), isNameCharacter) && accept(literal))
                    found.insert(literal);
            }
        }
    }
    return found;
}

// Every resource key the code looks up in full, and the families it builds
// from a prefix and a number or name.
inline std::set<std::string> resourceKeysInSources(const std::filesystem::path& source)
{
    std::set<std::string> keys = namesInSources(source, [](const std::string& name) {
        // Prefixes that the code completes with a number, and a setting.
        if (name.back() == '.' || name.back() == '_' || name.find(':') != std::string::npos || name == "typo.height" ||
            name == "textures.logos.logo" || name == "textures.skylayers.layer")
            return false;
        for (const char* prefix : {"textures.", "sounds.", "materials.", "music.", "models.", "typo.",
                                   "scripts.particles."})
            if (startsWith(name, prefix))
                return true;
        return false;
    });
    for (const char* model : {"pellix", "ghorm", "dottie", "claw", "rocketopen", "rocketclosed"})
        keys.insert(model);
    // The player's footsteps on ground without a sound of its own.
    for (const char* event : {"walking", "running", "land"})
        keys.insert(std::string("sounds.pellix.") + event);
    for (int number = 1; number <= 29; ++number)
        if (number % 10 != 0)
            keys.insert("sounds.ambient.impactstone" + std::string(number < 10 ? "0" : "") + std::to_string(number));
    for (int tape = 1; tape <= 17; ++tape)
        keys.insert("music.tape_" + std::string(tape < 10 ? "0" : "") + std::to_string(tape));
    for (int layer = 0; layer < 4; ++layer)
        keys.insert("textures.skylayers.layer" + std::to_string(layer));
    for (const char* key : {"textures.logos.logo0", "textures.menu.achievements.iconachieve01",
                            "textures.menu.achievements.iconachieve_endinvinc", "textures.menu.achievements.locked"})
        keys.insert(key);
    return keys;
}

} // namespace quarn::pebblewick::test
