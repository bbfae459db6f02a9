/*
 * Keeps one layer of text settings and converts it to and from the settings file form. Every
 * write, whether typed or read from a file, ends in setValue, which skips unchanged values, tells
 * the listener, stores the text and marks the key's signature bits. read and write mirror each
 * other, so what write puts out has to stay in a form that read accepts.
 */
#include "apps/pebblewick/settings/settingscontainer.h"

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "apps/pebblewick/settings/settingshandler.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/replacefile.h"

namespace quarn::pebblewick::settings {

namespace {

constexpr const char* WHITE_SPACE = " \t\r\n\v\f";

// Text of white space alone gives an empty string. The set includes "\r", so a line ending in
// "\r\n" leaves nothing behind in a value.
std::string trim(const std::string& text)
{
    std::size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string::npos)
        return std::string();
    std::size_t last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

// The non-empty pieces between runs of "=".
std::vector<std::string> splitAtEquals(const std::string& line)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. "a==b" gives "a" and "b",
    // "a=b=c" gives three pieces and "a=" only one.
    while (start <= line.size()) {
        std::size_t end = line.find('=', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            pieces.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// "[display]" names the section display; the brackets are simply the first
// and last character of the line's first word.
void readSectionLine(const std::string& line, std::string& section)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    // "[display]" has 9 characters, so 7 are taken from index 1: "display". A shorter word, or a
    // line of blanks, leaves the section as it was.
    if (word.size() >= 3)
        section = word.substr(1, word.size() - 2);
}

// Lives as long as the program, so getValue can return a reference even for an absent key.
const std::string EMPTY;

} // namespace

SettingsContainer::SettingsContainer(std::string name) : m_name(std::move(name)) {}

void SettingsContainer::setValue(const std::string& key, const std::string& value)
{
    auto found = m_values.find(key);
    if (found != m_values.end() && found->second == value)
        return;
    // Told first, so that a handler reading the settings still sees the old value.
    if (m_listener)
        m_listener->settingChanged(key, value);
    m_values[key] = value;
    const std::size_t signature = keySignature(key);
    // With 1024 bits, the two indices are the signature's low ten bits and its bits 16 to 25:
    // 0x00050003 sets bits 3 and 5. mayHave must test the same two, or a search would skip a layer
    // that has the key.
    m_keyBits.set(signature % KEY_BITS);
    m_keyBits.set((signature >> 16) % KEY_BITS);
}

std::size_t SettingsContainer::keySignature(const std::string& key)
{
    return std::hash<std::string>()(key);
}

bool SettingsContainer::mayHave(std::size_t signature) const
{
    // Other keys may have set both bits, so true still needs a lookup in the map.
    return m_keyBits.test(signature % KEY_BITS) && m_keyBits.test((signature >> 16) % KEY_BITS);
}

void SettingsContainer::setBoolValue(const std::string& key, bool value)
{
    setValue(key, value ? "true" : "false");
}

void SettingsContainer::setIntValue(const std::string& key, int value)
{
    setValue(key, std::to_string(value));
}

void SettingsContainer::setFloatValue(const std::string& key, float value)
{
    std::ostringstream text;
    // The stream's default form keeps six significant digits, so finer differences are lost in the
    // text.
    text << value;
    setValue(key, text.str());
}

const std::string& SettingsContainer::getValue(const std::string& key) const
{
    auto found = m_values.find(key);
    return found == m_values.end() ? EMPTY : found->second;
}

bool SettingsContainer::isTrue(const std::string& value)
{
    return value == "1" || value == "true" || value == "yes";
}

bool SettingsContainer::getBoolValue(const std::string& key) const
{
    return isTrue(getValue(key));
}

bool SettingsContainer::hasSection(const std::string& section) const
{
    // The dot keeps "shadow" from matching "shadows.shadowMapSize".
    std::string prefix = section;
    if (prefix.empty() || prefix.back() != '.')
        prefix += '.';
    // Keys are sorted, so if one begins with the prefix, the first key not less than the prefix
    // does too.
    auto candidate = m_values.lower_bound(prefix);
    return candidate != m_values.end() && candidate->first.compare(0, prefix.size(), prefix) == 0;
}

std::string SettingsContainer::sectionOf(const std::string& key)
{
    // The last dot splits the key: "a.b.c" has the section "a.b" and the name "c".
    std::size_t dot = key.rfind('.');
    return dot == std::string::npos ? std::string() : key.substr(0, dot);
}

std::string SettingsContainer::nameOf(const std::string& key)
{
    std::size_t dot = key.rfind('.');
    return dot == std::string::npos ? key : key.substr(dot + 1);
}

void SettingsContainer::loadFromFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw quarn::io::FileNotFoundException(path, QUARN_FILE, __LINE__,
                                               "quarn::pebblewick::settings::SettingsContainer::loadFromFile");
    read(in, path);
}

void SettingsContainer::read(std::istream& in, const std::string& origin)
{
    std::string section;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        // A line without "=" counts as a section line; its brackets are not checked.
        if (line.find('=') == std::string::npos) {
            readSectionLine(line, section);
            continue;
        }
        std::vector<std::string> pieces = splitAtEquals(line);
        // A value cannot contain "=", as that makes a third piece. "key=" is refused too, but "key
        // = " passes with an empty value, because the space after the sign is a piece; write
        // relies on that space.
        if (pieces.size() != 2) {
            // One bad line must not cost the player every setting after it.
            QUARN_LOG(LOG_WARNING) << origin << ":" << lineNumber << ": Invalid setting: " << line << std::endl;
            continue;
        }
        std::string key = trim(pieces[0]);
        if (!section.empty())
            key = section + "." + key;
        // Going through setValue lets the listener hear each changed setting during the load.
        setValue(key, trim(pieces[1]));
    }
}

void SettingsContainer::write(std::ostream& out) const
{
    // The empty section comes first: its keys have no header line and would be read back into
    // another section if they followed one.
    std::vector<std::string> sections{std::string()};
    for (const auto& entry : m_values) {
        std::string section = sectionOf(entry.first);
        // The whole list is searched because sorted keys can return to a section: "a.b", "a.b.c",
        // "a.d" give "a", "a.b" and "a" again.
        if (!section.empty() && std::find(sections.begin(), sections.end(), section) == sections.end())
            sections.push_back(section);
    }
    for (const std::string& section : sections) {
        if (!section.empty())
            out << "[" << section << "]\n";
        for (const auto& [key, value] : m_values)
            if (sectionOf(key) == section)
                out << nameOf(key) << " = " << value << "\n";
    }
}

void SettingsContainer::saveToFile(const std::string& path) const
{
    quarn::io::replaceFile(path, [this](std::ostream& out) { write(out); });
}

} // namespace quarn::pebblewick::settings
