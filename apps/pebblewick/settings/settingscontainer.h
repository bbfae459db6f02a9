#pragma once

#include <bitset>
#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>

namespace quarn::pebblewick::settings {

class SettingsHandler;

// One layer of settings: dotted keys ("display.width") to text values, read
// from and written to files of "[section]" lines, "key = value" lines and
// "#" comments. The listener, when set, hears every write that changes the
// layer, before the value is stored.
class SettingsContainer
{
public:
    using ValueMap = std::map<std::string, std::string>;

    explicit SettingsContainer(std::string name = std::string());

    void setValue(const std::string& key, const std::string& value);
    void setBoolValue(const std::string& key, bool value);
    void setIntValue(const std::string& key, int value);
    void setFloatValue(const std::string& key, float value);

    // Empty text when the key is absent.
    const std::string& getValue(const std::string& key) const;
    // True only for "1", "true" and "yes".
    bool getBoolValue(const std::string& key) const;
    bool hasValue(const std::string& key) const { return m_values.count(key) != 0; }
    bool hasSection(const std::string& section) const;

    // Merges the file's settings into the layer. A line that is no setting is
    // reported with the file and line number and skipped; FileNotFoundException
    // when the file cannot be read.
    void loadFromFile(const std::string& path);
    // Replaces the file as a whole (quarn::io::replaceFile):
    // FileNotWritableException with the system's reason when that fails.
    void saveToFile(const std::string& path) const;
    // The layer in the file form.
    void write(std::ostream& out) const;

    // Reads settings lines from a stream; the origin names it in reports.
    void read(std::istream& in, const std::string& origin);

    const ValueMap& getValues() const { return m_values; }
    // A key's signature for mayHave, computed once for a search through
    // several layers.
    static std::size_t keySignature(const std::string& key);
    // False when the key is certainly absent; true when it may be present.
    bool mayHave(std::size_t signature) const;
    const std::string& getName() const { return m_name; }
    SettingsHandler* getListener() const { return m_listener; }
    void setListener(SettingsHandler* listener) { m_listener = listener; }

    // The text before the last "." and the text after it.
    static std::string sectionOf(const std::string& key);
    static std::string nameOf(const std::string& key);
    static bool isTrue(const std::string& value);

private:
    // Two bits per key ever stored (keys are never removed), so a search
    // through the layers skips most layers that lack the key.
    static constexpr std::size_t KEY_BITS = 1024;

    ValueMap m_values;
    std::bitset<KEY_BITS> m_keyBits;
    SettingsHandler* m_listener = nullptr;
    std::string m_name;
};

} // namespace quarn::pebblewick::settings
