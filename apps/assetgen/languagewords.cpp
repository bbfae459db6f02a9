/*
 * Loads one language's column of a CSV table into a map keyed by the English text. The constructor
 * and languages() skip empty rows and rows starting with "//", and take the first row left as the
 * header. Rows are split at line ends before fields() sees them, so a quoted field cannot span
 * lines.
 */
#include "apps/assetgen/languagewords.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace quarn::assetgen {

namespace {

// The fields of one CSV row: quoted or bare, a doubled quote inside
// quotes standing for one.
std::vector<std::string> fields(const std::string& row)
{
    std::vector<std::string> result;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            // A doubled quote adds one and skips its twin, so "a ""b"", c" reads as a "b", c in a
            // single field.
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"')
                field += row[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            result.push_back(field);
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    // The last field has no comma after it. A row ending in a comma thus yields a final empty
    // field.
    result.push_back(field);
    return result;
}

} // namespace

LanguageWords::LanguageWords(const std::string& path, const std::string& language) : m_path(path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string row;
    // npos means that the header has not been read yet. For "en" the column is 0, and each text
    // maps to itself.
    std::size_t column = std::string::npos;
    while (std::getline(in, row)) {
        if (row.empty() || row.rfind("//", 0) == 0)
            continue;
        const std::vector<std::string> cells = fields(row);
        if (column == std::string::npos) {
            column = std::size_t(std::find(cells.begin(), cells.end(), language) - cells.begin());
            if (column == cells.size() || cells.front() != "en")
                throw std::runtime_error(path + " has no column \"" + language + "\" after \"en\"");
            continue;
        }
        // A text the language lacks stays English.
        m_words[cells.front()] = cells.size() > column && !cells[column].empty() ? cells[column] : cells.front();
    }
}

std::vector<std::string> LanguageWords::languages(const std::string& path)
{
    // A file that cannot be opened yields no rows and so ends in the throw below.
    std::ifstream in(path, std::ios::binary);
    std::string row;
    while (std::getline(in, row))
        if (!row.empty() && row.rfind("//", 0) != 0)
            return fields(row);
    throw std::runtime_error(path + " names no languages");
}

const std::string& LanguageWords::word(const std::string& english) const
{
    const auto found = m_words.find(english);
    if (found == m_words.end())
        throw std::runtime_error(m_path + " lacks the text \"" + english + "\"");
    // The reference points into the map and lasts as long as this object.
    return found->second;
}

} // namespace quarn::assetgen
