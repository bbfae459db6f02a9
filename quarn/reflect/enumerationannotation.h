#pragma once

#include <string>

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {

class Value;

class EnumerationAnnotation : public Annotation
{
public:
    // An empty value when no value of the enumeration has that name.
    virtual Value getValueByName(const std::string& name) const = 0;
};

} // namespace quarn::reflect
