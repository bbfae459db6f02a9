/*
 * Translates between an enumeration's numbers and names, by key one way and by a scan the other.
 */
#include "quarn/reflect/enumerationannotation.h"

namespace quarn::reflect {

std::string EnumerationAnnotation::textOf(int value) const
{
    auto found = m_values.find(value);
    if (found != m_values.end())
        return found->second.name();
    unsigned remainder = static_cast<unsigned>(value);
    std::string names;
    // Flags are tried in ascending order and each takes its bits out. With A=1, B=2 and C=4, 5
    // gives "A | C", while 9 leaves 8 over and gives "9".
    for (const auto& [flag, symbol] : m_values) {
        unsigned bits = static_cast<unsigned>(flag);
        if (bits == 0 || (remainder & bits) != bits)
            continue;
        remainder &= ~bits;
        names += (names.empty() ? "" : " | ") + symbol.name();
    }
    return remainder != 0 || names.empty() ? std::to_string(value) : names;
}

// The pointer refers to the map's key, so it lives as long as the entry. If two values share a
// name, the lower one is found.
const int* EnumerationAnnotation::findValue(const std::string& name) const
{
    for (const auto& [value, symbol] : m_values)
        if (symbol.name() == name)
            return &value;
    return nullptr;
}

} // namespace quarn::reflect
