#pragma once

#include <string>

#include "quarn/core/any.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::logic::model {

// A named, typed slot of an entity class. Its default value is copied into
// every instance made from the class.
class Attribute : public quarn::core::RefCounted
{
public:
    enum Type
    {
        TYPE_INT = 0,    // std::int32_t
        TYPE_FLOAT = 1,  // float
        TYPE_STRING = 2, // std::string
        TYPE_VECTOR = 3  // quarn::math::Vector
    };

    Attribute(const std::string& name, Type type) : m_name(name), m_type(type) {}

    const std::string& getName() const { return m_name; }
    Type getType() const { return m_type; }
    const quarn::core::Any& getDefaultValue() const { return m_defaultValue; }
    void setDefaultValue(const quarn::core::Any& value) { m_defaultValue = value; }

private:
    const std::string m_name;
    const Type m_type;
    quarn::core::Any m_defaultValue;
};

using AttributeRefPtr = quarn::core::RefPtr<Attribute>;

} // namespace quarn::logic::model
