#pragma once

#include <map>
#include <string>

#include "quarn/reflect/annotation.h"
#include "quarn/reflect/symbol.h"

namespace quarn::reflect {

class Value;

// The named values of an enumeration, ordered by value.
class EnumerationAnnotation : public Annotation
{
public:
    using ValueMap = std::map<int, Symbol>;

    // An empty value when no value of the enumeration has that name.
    virtual Value getValueByName(const std::string& name) const = 0;

    void addValue(int value, const std::string& name) { m_values.emplace(value, Symbol(name)); }
    const ValueMap& values() const { return m_values; }

    // The name of the value; else the names of the flags it combines,
    // joined by " | "; else the number.
    std::string textOf(int value) const;

protected:
    // The number of the value with that name, if there is one.
    const int* findValue(const std::string& name) const;

private:
    ValueMap m_values;
};

} // namespace quarn::reflect
