#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::reflect {

class Value;

// Reference counted, so that one setter can serve several properties.
class PropertySetter : public quarn::core::RefCounted
{
public:
    virtual void set(const Value& object, const Value& value) const = 0;
};

using PropertySetterRefPtr = quarn::core::RefPtr<PropertySetter>;

} // namespace quarn::reflect
