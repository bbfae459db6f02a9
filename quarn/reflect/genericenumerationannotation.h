#pragma once

#include <map>
#include <string>

#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/symbol.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// The values of the enumeration E, ordered by value.
template <class E>
class GenericEnumerationAnnotation : public EnumerationAnnotation
{
public:
    using ValueMap = std::map<int, Symbol>;

    void addValue(int value, const std::string& name) { m_values.emplace(value, Symbol(name)); }
    const ValueMap& values() const { return m_values; }

    Value getValueByName(const std::string& name) const override
    {
        for (const auto& [value, symbol] : m_values)
            if (symbol.name() == name)
                return Value(static_cast<E>(value));
        return Value();
    }

    // The name of the value; else the names of the flags it combines,
    // joined by " | "; else the number.
    std::string textOf(int value) const
    {
        auto found = m_values.find(value);
        if (found != m_values.end())
            return found->second.name();
        unsigned remainder = static_cast<unsigned>(value);
        std::string names;
        for (const auto& [flag, symbol] : m_values) {
            unsigned bits = static_cast<unsigned>(flag);
            if (bits == 0 || (remainder & bits) != bits)
                continue;
            remainder &= ~bits;
            names += (names.empty() ? "" : " | ") + symbol.name();
        }
        return remainder != 0 || names.empty() ? std::to_string(value) : names;
    }

private:
    ValueMap m_values;
};

} // namespace quarn::reflect
