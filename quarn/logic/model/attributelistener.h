#pragma once

#include <string>

#include "quarn/core/any.h"

namespace quarn::logic::model {

// Told of every change of an entity attribute made through its property.
class AttributeListener
{
public:
    virtual ~AttributeListener() = default;
    // Called before the new value is stored.
    virtual void attributeChanged(const std::string& name, const quarn::core::Any& oldValue,
                                  const quarn::core::Any& newValue) = 0;
};

} // namespace quarn::logic::model
