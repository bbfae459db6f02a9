#pragma once

#include <map>
#include <string>
#include <vector>

#include "quarn/core/observable.h"

namespace quarn::core {

// Keeps the listeners of each property name in the order they were added. A
// name is known only while it has listeners.
class DefaultObservable : public Observable
{
public:
    void addObserver(const char* name, PropertyListener* listener) override;
    void removeObserver(const char* name, PropertyListener* listener) override;
    void notifyObservers(const char* name, const Any& oldValue, const Any& newValue) override;

    bool hasObservers(const char* name) const;

private:
    bool isListening(const char* name, const PropertyListener* listener) const;

    std::map<std::string, std::vector<PropertyListener*>> m_listeners;
};

} // namespace quarn::core
