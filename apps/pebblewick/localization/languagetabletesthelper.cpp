/*
 * Keeps one process-wide list of texts, each paired with the file name current when it was added,
 * so setCurrentFile must come before the addText calls it labels.
 */
#include "apps/pebblewick/localization/languagetabletesthelper.h"

namespace quarn::pebblewick {

namespace {

std::string& currentFile()
{
    static std::string file;
    return file;
}

std::vector<LanguageTableTestHelper::Entry>& texts()
{
    static std::vector<LanguageTableTestHelper::Entry> entries;
    return entries;
}

} // namespace

void LanguageTableTestHelper::addText(const std::string& text) { texts().emplace_back(text, currentFile()); }

// The current file name survives, so texts added afterwards still carry it.
void LanguageTableTestHelper::clear() { texts().clear(); }

void LanguageTableTestHelper::setCurrentFile(const std::string& fileName) { currentFile() = fileName; }

const std::string& LanguageTableTestHelper::getCurrentFile() { return currentFile(); }

const std::vector<LanguageTableTestHelper::Entry>& LanguageTableTestHelper::getTexts() { return texts(); }

} // namespace quarn::pebblewick
