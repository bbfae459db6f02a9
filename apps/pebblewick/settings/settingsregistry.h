#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingshandler.h"

namespace quarn::pebblewick::settings {

// A stack of named layers: a read takes the topmost layer that has the key, a
// write goes to the top layer. Handlers hear every change of a key's
// effective value, from writes and from popped layers. Each layer is owned on
// its own, so a reference to it stays valid while more layers are pushed.
class SettingsRegistry
{
public:
    // Forwards a layer's writes to the handlers when they change the
    // effective value.
    class Listener : public SettingsHandler
    {
    public:
        explicit Listener(SettingsRegistry& registry) : m_registry(registry) {}

        void settingChanged(const std::string& key, const std::string& value) override;
        void notifyHandlers(const std::string& key, const std::string& value);

        void addHandler(SettingsHandler* handler) { m_handlers.push_back(handler); }
        void removeHandler(SettingsHandler* handler);
        void clearHandlers() { m_handlers.clear(); }
        const std::vector<SettingsHandler*>& getHandlers() const { return m_handlers; }

    private:
        std::vector<SettingsHandler*> m_handlers;
        SettingsRegistry& m_registry;
    };

    SettingsRegistry();
    SettingsRegistry(const SettingsRegistry&) = delete;
    SettingsRegistry& operator=(const SettingsRegistry&) = delete;
    ~SettingsRegistry();

    // Missing keys read as empty text, false, 0 and 0.0.
    std::string getValue(const std::string& key) const;
    bool getBoolValue(const std::string& key) const;
    int getIntValue(const std::string& key) const;
    float getFloatValue(const std::string& key) const;
    bool hasValue(const std::string& key) const;
    bool hasSection(const std::string& section) const;

    // Into the top layer; ignored while there is none.
    void setValue(const std::string& key, const std::string& value);
    void setBoolValue(const std::string& key, bool value);
    void setIntValue(const std::string& key, int value);

    SettingsContainer& pushLayer(const std::string& name);
    // Removes the top layer; each of its keys whose effective value changes
    // is told to the handlers. Throws when there is no layer, or when the
    // layer named or given is not the top one.
    void popLayer();
    void popLayer(const SettingsContainer& layer);
    void popLayer(const std::string& name);

    std::size_t getLayerCount() const { return m_layers.size(); }
    // Null when there is no layer.
    SettingsContainer* getTopLayer() const { return m_layers.empty() ? nullptr : m_layers.back().get(); }
    // Null when no layer has the name; the topmost of equal names.
    SettingsContainer* findLayer(const std::string& name) const;

    // A handler added twice is told twice; removing takes every occurrence.
    void addListener(SettingsHandler* handler) { m_listener.addHandler(handler); }
    void removeListener(SettingsHandler* handler) { m_listener.removeHandler(handler); }
    Listener& getListener() { return m_listener; }

    // Every layer from the bottom, each under a "-------- name --------" line.
    void write(std::ostream& out) const;

private:
    const std::string* findTopmostValue(const std::string& key) const;
    void checkTop(bool isTop, const std::string& what) const;

    std::vector<std::unique_ptr<SettingsContainer>> m_layers;
    Listener m_listener;
};

} // namespace quarn::pebblewick::settings

namespace quarn::pebblewick::settings {

// The registry's text form, as write gives it.
std::ostream& operator<<(std::ostream& out, const SettingsRegistry& registry);

} // namespace quarn::pebblewick::settings
