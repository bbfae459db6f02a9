/*
 * Keeps a list of listeners for each property name and tells them, in the order they were added,
 * when that property changes. The lists hold plain pointers and own nothing, so a listener must be
 * removed from each name before it is destroyed.
 */
#include "quarn/core/defaultobservable.h"

#include <algorithm>

#include "quarn/core/propertylistener.h"

namespace quarn::core {

void DefaultObservable::addObserver(const char* name, PropertyListener* listener)
{
    if (!name || !listener)
        return;
    std::vector<PropertyListener*>& listeners = m_listeners[name];
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void DefaultObservable::removeObserver(const char* name, PropertyListener* listener)
{
    if (!name)
        return;
    const auto it = m_listeners.find(name);
    if (it == m_listeners.end())
        return;
    auto& listeners = it->second;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    // hasObservers only checks that the name has an entry, so an empty list must not stay behind.
    if (listeners.empty())
        m_listeners.erase(it);
}

void DefaultObservable::notifyObservers(const char* name, const Any& oldValue, const Any& newValue)
{
    if (!name)
        return;
    const auto it = m_listeners.find(name);
    if (it == m_listeners.end())
        return;
    // Walks a copy, so a listener may detach itself or others while it is
    // told; one detached before its turn is skipped, as it may be gone.
    const std::vector<PropertyListener*> listeners = it->second;
    // If A removes B while being told, B fails this fresh lookup and is not called. A listener
    // added during the walk is not in the copy and first hears of the next change.
    for (PropertyListener* listener : listeners)
        if (isListening(name, listener))
            listener->propertyChanged(std::string(name), oldValue, newValue);
}

bool DefaultObservable::isListening(const char* name, const PropertyListener* listener) const
{
    const auto it = m_listeners.find(name);
    return it != m_listeners.end() &&
           std::find(it->second.begin(), it->second.end(), listener) != it->second.end();
}

bool DefaultObservable::hasObservers(const char* name) const
{
    return name && m_listeners.count(name) != 0;
}

} // namespace quarn::core
