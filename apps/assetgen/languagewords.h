#pragma once

#include <map>
#include <string>
#include <vector>

namespace quarn::assetgen {

// The texts of one of the game's language tables (a CSV file whose first
// row names the languages, "en" first), by their English text.
class LanguageWords
{
public:
    LanguageWords(const std::string& path, const std::string& language);

    // The languages the table's first row names, "en" first.
    static std::vector<std::string> languages(const std::string& path);

    // The table's text for the English one; throws when the table lacks
    // it, so that a picture never shows a word the game does not know.
    const std::string& word(const std::string& english) const;

private:
    std::string m_path;
    std::map<std::string, std::string> m_words;
};

} // namespace quarn::assetgen
