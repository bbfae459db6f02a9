#pragma once

#include <string>

#include "quarn/core/any.h"

namespace quarn::core {

// Told when a named property of an observed object changes.
class PropertyListener
{
public:
    virtual ~PropertyListener() = default;
    virtual void propertyChanged(const std::string& name, const Any& oldValue, const Any& newValue) = 0;
};

} // namespace quarn::core
