/*
 * Resolves settings through a stack of layers and reports changes of the value in force. A write
 * goes to the top layer, which calls the shared Listener before storing; the Listener compares the
 * new text with the current one and tells the handlers only if they differ. Popping a layer takes
 * another path: the layer leaves the stack first, then its keys are compared with what the
 * remaining layers give.
 */
#include "apps/pebblewick/settings/settingsregistry.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "quarn/core/exception.h"

namespace quarn::pebblewick::settings {

void SettingsRegistry::Listener::settingChanged(const std::string& key, const std::string& value)
{
    // The layer has not stored the value yet: this is the value in force.
    if (m_registry.getValue(key) != value)
        notifyHandlers(key, value);
}

void SettingsRegistry::Listener::notifyHandlers(const std::string& key, const std::string& value)
{
    // A handler may register or remove handlers while it is told.
    const std::vector<SettingsHandler*> handlers = m_handlers;
    // A handler removed during the round is still in the copy and may yet be told, so it has to
    // stay alive until the round ends.
    for (SettingsHandler* handler : handlers)
        handler->settingChanged(key, value);
}

void SettingsRegistry::Listener::removeHandler(SettingsHandler* handler)
{
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

SettingsRegistry::SettingsRegistry() : m_listener(*this)
{
    // Only spares early reallocations; it is no limit on the number of layers.
    m_layers.reserve(5);
}

SettingsRegistry::~SettingsRegistry() = default;

// The pointer leads into a layer's map, so it is for immediate use: popping that layer ends it.
const std::string* SettingsRegistry::findTopmostValue(const std::string& key) const
{
    // Reads are frequent: layers that certainly lack the key are passed over
    // and the others searched once.
    const std::size_t signature = SettingsContainer::keySignature(key);
    // The last element is the top layer, so the walk runs backwards and the first hit hides those
    // below.
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer) {
        if (!(*layer)->mayHave(signature))
            continue;
        const SettingsContainer::ValueMap& values = (*layer)->getValues();
        auto found = values.find(key);
        if (found != values.end())
            return &found->second;
    }
    return nullptr;
}

std::string SettingsRegistry::getValue(const std::string& key) const
{
    const std::string* value = findTopmostValue(key);
    // Returns a copy, which outlasts later writes and pops. An absent key and one set to empty
    // text look alike here; hasValue tells them apart.
    return value ? *value : std::string();
}

bool SettingsRegistry::getBoolValue(const std::string& key) const
{
    return SettingsContainer::isTrue(getValue(key));
}

int SettingsRegistry::getIntValue(const std::string& key) const
{
    // atoi stops at the first character that does not fit: "1024x" reads as 1024 and "true" as 0.
    return std::atoi(getValue(key).c_str());
}

float SettingsRegistry::getFloatValue(const std::string& key) const
{
    return static_cast<float>(std::atof(getValue(key).c_str()));
}

bool SettingsRegistry::hasValue(const std::string& key) const
{
    return findTopmostValue(key) != nullptr;
}

bool SettingsRegistry::hasSection(const std::string& section) const
{
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [&](const auto& layer) { return layer->hasSection(section); });
}

void SettingsRegistry::setValue(const std::string& key, const std::string& value)
{
    // Calling back() on an empty vector is undefined, hence the check in each setter.
    if (!m_layers.empty())
        m_layers.back()->setValue(key, value);
}

void SettingsRegistry::setBoolValue(const std::string& key, bool value)
{
    if (!m_layers.empty())
        m_layers.back()->setBoolValue(key, value);
}

void SettingsRegistry::setIntValue(const std::string& key, int value)
{
    if (!m_layers.empty())
        m_layers.back()->setIntValue(key, value);
}

SettingsContainer& SettingsRegistry::pushLayer(const std::string& name)
{
    // A new layer is empty and hides nothing, so no handler needs telling.
    m_layers.push_back(std::make_unique<SettingsContainer>(name));
    // The layer keeps a pointer to a member of this registry, which therefore has to stay at its
    // address; copying is deleted.
    m_layers.back()->setListener(&m_listener);
    return *m_layers.back();
}

void SettingsRegistry::checkTop(bool isTop, const std::string& what) const
{
    // Tested first because the second message reads the top layer's name.
    if (m_layers.empty())
        throw core::Exception("Cannot pop " + what + ": the settings registry has no layers", QUARN_FILE,
                              __LINE__, "quarn::pebblewick::settings::SettingsRegistry::popLayer");
    if (!isTop)
        throw core::Exception("Cannot pop " + what + ": the top settings layer is '" + m_layers.back()->getName() +
                                  "'",
                              QUARN_FILE, __LINE__, "quarn::pebblewick::settings::SettingsRegistry::popLayer");
}

void SettingsRegistry::popLayer()
{
    checkTop(true, "a layer");
    // The layer is kept alive but off the stack, so getValue below already answers from the layers
    // beneath while the old values can still be read.
    std::unique_ptr<SettingsContainer> removed = std::move(m_layers.back());
    m_layers.pop_back();
    // Writes made to the detached layer while handlers run are no longer reported.
    removed->setListener(nullptr);
    for (const auto& [key, value] : removed->getValues()) {
        // If the popped layer held "800" over a "1024" beneath, handlers are told "1024"; with
        // nothing beneath they are told empty text, and with "800" beneath nothing.
        std::string now = getValue(key);
        if (now != value)
            m_listener.notifyHandlers(key, now);
    }
}

void SettingsRegistry::popLayer(const SettingsContainer& layer)
{
    // The emptiness test shields back(); checkTop then throws its own message for an empty stack.
    // Layers are compared by address, so an equal name is not enough.
    checkTop(!m_layers.empty() && m_layers.back().get() == &layer, "layer '" + layer.getName() + "'");
    popLayer();
}

void SettingsRegistry::popLayer(const std::string& name)
{
    checkTop(!m_layers.empty() && m_layers.back()->getName() == name, "layer '" + name + "'");
    popLayer();
}

SettingsContainer* SettingsRegistry::findLayer(const std::string& name) const
{
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer)
        if ((*layer)->getName() == name)
            return layer->get();
    return nullptr;
}

void SettingsRegistry::write(std::ostream& out) const
{
    // Runs from the bottom up, so of several values printed for a key the last one is in force.
    for (const auto& layer : m_layers) {
        out << "-------- " << layer->getName() << " --------\n";
        layer->write(out);
    }
}

} // namespace quarn::pebblewick::settings

namespace quarn::pebblewick::settings {

std::ostream& operator<<(std::ostream& out, const SettingsRegistry& registry)
{
    // Returning the stream lets further output be chained.
    registry.write(out);
    return out;
}

} // namespace quarn::pebblewick::settings
