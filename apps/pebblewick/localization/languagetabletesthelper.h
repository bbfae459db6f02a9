#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quarn::pebblewick {

// Collects the texts that scripts hand to translation while the self tests
// run them, each with the script it came from, so the tests can check that
// every one of them is in the language tables.
class LanguageTableTestHelper
{
public:
    using Entry = std::pair<std::string, std::string>; // text, script file

    static void addText(const std::string& text);
    static void clear();

    // The script the self tests are running now.
    static void setCurrentFile(const std::string& fileName);
    static const std::string& getCurrentFile();
    static const std::vector<Entry>& getTexts();
};

} // namespace quarn::pebblewick
