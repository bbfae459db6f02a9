/*
 * Counts the game texts that have no entry in the language tables, for cutscenes, feedback, hints
 * and menu. Each check clears the shared test helper, parses its tables into a fresh
 * LanguageTable, looks the texts up by hash, reports those not found on standard output and
 * returns their number. For cutscenes the texts come from running a level's Lua scripts on a
 * recorder's state, so the recorder has to be loaded and run before them.
 */
#include "apps/pebblewick/selftests/localizationcheck.h"

#include <cerrno>
#include <filesystem>
#include <iostream>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/localization/languagetabletesthelper.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/system/posix/systemexception.h"
#include "quarn/logic/script.h"
#include "quarn/modules/lua/luascript.h"

namespace quarn::pebblewick::selftests {

namespace {

const char* const LEVEL_TABLES = "assets/levels/episode1/localization/";
const char* const CUTSCENES = "assets/levels/episode1/cutscenes/";
const char* const FEEDBACK_TABLE = "assets/localization/feedback_languagetable.csv";
const char* const HINTS_TABLE = "assets/localization/hints_languagetable.csv";
const char* const MENU_TABLE = "assets/localization/menu_languagetable.csv";
const char* const TEXT_RECORDER = "assets/scripts/tests/scenariotesttable.lua";
const char* const HINTS_SCRIPT = "assets/levels/episode1/episode1hints.lua";
// The highest hint number looked up; a hint numbered 22 or more is not checked until this is
// raised.
constexpr int HINT_COUNT = 21;

// Looks for the hash of the text, not the text itself, so two texts with the same hash could not
// be told apart.
bool has(const LanguageTable& table, const std::string& text) { return table.count(hashText(text)) > 0; }

// One message: a line feed first, a line feed last, flushed.
void report(const std::string& text) { std::cout << "\n" << text << "\n" << std::flush; }

// Runs every file below the directory on the recorder's state, depth first
// in listing order; ".svn" folders are left out.
void runCutscenes(quarn::lua::LuaScript& recorder, const std::filesystem::path& directory)
{
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(directory)) {
        const std::string path = entry.path().generic_string();
        if (entry.is_directory()) {
            if (entry.path().filename() != ".svn")
                runCutscenes(recorder, entry.path());
            continue;
        }
        // Set before the script runs, so that the texts it records are filed under this path,
        // which the report of a missing text prints.
        LanguageTableTestHelper::setCurrentFile(path);
        quarn::lua::LuaScriptRefPtr cutscene(recorder.createSharedLuaScript(path));
        cutscene->run();
    }
}

} // namespace

bool isEpisode1Game() { return kernel::Settings::registryMutable().getValue("game.name") == "episode1"; }

// Repeated texts are checked each time: "That's too far away!" is listed four times, so its
// absence adds 4 to the count.
const std::vector<std::string>& feedbackTexts()
{
    static const std::vector<std::string> texts = {
        "Can't cut this!",
        "It's too boring to cut this Boringstone!",
        "Can't cut this useful item!",
        "Can't cut this nice tape!",
        "Can't cut this cute creature, it's too brutal!",
        "Can't cut this beautiful plant!",
        "Can't rocketize this!",
        "It's too boring to rocketize this Boringstone!",
        "Can't rocketize this useful item!",
        "Can't rocketize this nice tape!",
        "Can't rocketize this cute creature, it's too brutal!",
        "Can't rocketize this beautiful plant!",
        "Can't pull this!",
        "It's too boring to pull this Boringstone!",
        "Can't pull this useful item!",
        "Can't pull this nice tape!",
        "Can't pull this cute creature, it's too brutal!",
        "Can't pull this beautiful plant!",
        "You have to create a line by moving the cursor!",
        "The stone is covered by another object!",
        "You can't cut through the ground!",
        "You have to mark some stones!",
        "That's too close!",
        "That's too far away!",
        "You have the cover the whole object!",
        "That's too far away!",
        "You selected nothing to rocketize!",
        "That's too far away!",
        "You selected nothing to pull!",
        "That's too far away!",
        "Paused"};
    return texts;
}

// The level names both the table and the folder: "a" would read a_langtable.csv and run the
// scripts below cutscenes/a.
int countMissingLevelTexts(const std::string& level)
{
    LanguageTable table;
    // The helper's records are shared between the checks, so texts from a level checked earlier
    // would otherwise be counted again here.
    LanguageTableTestHelper::clear();
    parseLanguageTable(LEVEL_TABLES + level + "_langtable.csv", table);
    // Added to the same table, so a cutscene text found in either file counts as present.
    parseLanguageTable(FEEDBACK_TABLE, table);

    quarn::lua::LuaScriptRefPtr recorder(new quarn::lua::LuaScript());
    recorder->loadFile(TEXT_RECORDER);
    recorder->run();
    const std::string directory = CUTSCENES + level;
    // This overload reports through error instead of throwing. A path that exists but is no folder
    // leaves error empty, which is why ENOTDIR is used below in that case.
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error))
        // A missing folder is a failed listing, not a level without texts.
        throw quarn::posix::SystemException("FindFirstFile() failed for directory " + directory,
                                            quarn::posix::formatErrorMessage(error ? error.value() : ENOTDIR),
                                            QUARN_FILE, __LINE__, "quarn::pebblewick::selftests::countMissingLevelTexts");
    runCutscenes(*recorder, directory);

    int missing = 0;
    for (const LanguageTableTestHelper::Entry& entry : LanguageTableTestHelper::getTexts()) {
        if (has(table, entry.first))
            continue;
        report("Cannot find text in file \"" + entry.second + "\"\n" + entry.first);
        ++missing;
    }
    return missing;
}

int countMissingFeedbackTexts()
{
    LanguageTable table;
    LanguageTableTestHelper::clear();
    parseLanguageTable(FEEDBACK_TABLE, table);
    int missing = 0;
    for (const std::string& text : feedbackTexts()) {
        if (has(table, text))
            continue;
        report("Cannot find feedback \"" + text + "\"");
        ++missing;
    }
    return missing;
}

int countMissingHintTexts()
{
    // Run before the registry is read, so that hint values the script sets are found below.
    quarn::logic::Script::runScript(HINTS_SCRIPT);
    LanguageTable table;
    LanguageTableTestHelper::clear();
    parseLanguageTable(HINTS_TABLE, table);
    const settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    int missing = 0;
    // Keys run from hint1 to hint21. A number without a value is skipped and not counted, so gaps
    // are allowed, and a result of 0 can also mean that no hint was set at all.
    for (int n = 1; n <= HINT_COUNT; ++n) {
        const std::string key = "game.loadingscreen.hint" + std::to_string(n);
        if (!registry.hasValue(key))
            continue;
        const std::string text = registry.getValue(key);
        if (has(table, text))
            continue;
        report("Cannot find hint text \"" + text + "\"");
        ++missing;
    }
    return missing;
}

// The caller supplies the texts; an empty list gives 0, and a text listed twice is counted twice
// when missing.
int countMissingMenuTexts(const std::vector<std::string>& descriptions)
{
    LanguageTable table;
    LanguageTableTestHelper::clear();
    parseLanguageTable(MENU_TABLE, table);
    int missing = 0;
    for (const std::string& text : descriptions) {
        if (has(table, text))
            continue;
        report("Cannot find menu text \"" + text + "\"");
        ++missing;
    }
    return missing;
}

} // namespace quarn::pebblewick::selftests
