#pragma once

#include <string>

#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// The values of the enumeration E; values found by name are typed E.
template <class E>
class GenericEnumerationAnnotation : public EnumerationAnnotation
{
public:
    Value getValueByName(const std::string& name) const override
    {
        const int* value = findValue(name);
        return value ? Value(static_cast<E>(*value)) : Value();
    }
};

} // namespace quarn::reflect
