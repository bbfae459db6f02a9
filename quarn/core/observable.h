#pragma once

#include "quarn/core/any.h"

namespace quarn::core {

class PropertyListener;

// An object whose named properties can be watched. Listeners are not owned.
class Observable
{
public:
    virtual ~Observable() = default;
    virtual void addObserver(const char* name, PropertyListener* listener) = 0;
    virtual void removeObserver(const char* name, PropertyListener* listener) = 0;
    virtual void notifyObservers(const char* name, const Any& oldValue, const Any& newValue) = 0;
};

} // namespace quarn::core
