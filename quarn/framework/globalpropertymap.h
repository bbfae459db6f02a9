#pragma once

#include <map>
#include <string>

#include "quarn/reflect/value.h"

namespace quarn::framework {

// Named values of any reflected type that scripts share with each other.
class GlobalPropertyMap
{
public:
    static GlobalPropertyMap& instance();

    GlobalPropertyMap(const GlobalPropertyMap&) = delete;
    GlobalPropertyMap& operator=(const GlobalPropertyMap&) = delete;

    // A copy of the stored value, or an empty value for an unknown name.
    quarn::reflect::Value getValue(const std::string& name);
    // Stores a copy, replacing what the name held.
    void registerValue(const std::string& name, quarn::reflect::Value value);
    bool containsKey(const std::string& name) const { return m_values.count(name) != 0; }

private:
    GlobalPropertyMap() = default;

    std::map<std::string, quarn::reflect::Value> m_values;
};

} // namespace quarn::framework
