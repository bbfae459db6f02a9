#pragma once

#include "quarn/reflect/annotation.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// The value a property has unless it was set; writers may leave it out.
class DefaultValueAnnotation : public Annotation
{
public:
    explicit DefaultValueAnnotation(Value value) : m_value(std::move(value)) {}
    const Value& value() const { return m_value; }

private:
    Value m_value;
};

} // namespace quarn::reflect
