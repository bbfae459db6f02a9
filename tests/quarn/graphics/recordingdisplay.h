#pragma once

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "quarn/assets/resource.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"

namespace quarn::graphics::test {

// One ordered log of what the display and its listeners were told, shared
// by every recorder of a test.
using EventLog = std::vector<std::string>;

inline EventLog& events()
{
    static EventLog log;
    return log;
}

// A null display that records opens, closes, mode queries, capability
// queries, resource release and restore, and its own destruction.
class RecordingDisplay : public NullDisplay
{
public:
    RecordingDisplay() = default;
    ~RecordingDisplay() override { record(m_name + ".destroyed"); }

    void close() override
    {
        if (throwOnClose)
            throw std::runtime_error("close failed");
        record(m_name + ".close");
        NullDisplay::close();
    }
    void setVSync(std::uint8_t vsync) override
    {
        record(m_name + ".setVSync " + std::to_string(vsync));
    }
    void clear(std::uint32_t flags, const Color& color) override
    {
        record(m_name + ".clear " + std::to_string(flags) + " " + color.toString());
    }
    void setViewport(const Viewport& viewport) override
    {
        record(m_name + ".setViewport " + std::to_string(viewport.x) + " " +
                           std::to_string(viewport.y) + " " + std::to_string(viewport.width) + " " +
                           std::to_string(viewport.height));
        NullDisplay::setViewport(viewport);
    }
    bool releaseResources(quarn::assets::ResourceManager& manager, ResourceList& released) override
    {
        record(m_name + ".releaseResources");
        if (refuseRelease)
            return false;
        return NullDisplay::releaseResources(manager, released);
    }
    void restoreResources(quarn::assets::ResourceManager& manager, const ResourceList& released) override
    {
        record(m_name + ".restoreResources " + std::to_string(released.size()));
        NullDisplay::restoreResources(manager, released);
    }

    void setName(const std::string& name) { m_name = name; }

    // Writes closes and destruction to standard error instead of the log
    // (for the exit handler, which may run after the log is destroyed).
    bool echo = false;

    std::vector<DisplayMode> offeredModes;
    std::vector<DisplayMode> openedModes;
    int modeQueries = 0;
    int capabilityQueries = 0;
    std::uint32_t videoMemory = 0;
    bool throwOnClose = false;
    bool throwOnOpen = false;
    bool refuseRelease = false;

protected:
    void openImpl(const DisplayMode& mode) override
    {
        record(m_name + ".openImpl " + std::to_string(mode.width) + "x" + std::to_string(mode.height));
        if (throwOnOpen)
            QUARN_THROW(DisplayModeException, mode, "Cannot set mode");
        openedModes.push_back(mode);
    }
    void queryDisplayModes(std::vector<DisplayMode>& modes) override
    {
        ++modeQueries;
        modes.insert(modes.end(), offeredModes.begin(), offeredModes.end());
    }
    DisplayCaps* queryCapabilities() override
    {
        ++capabilityQueries;
        DisplayCaps* caps = NullDisplay::queryCapabilities();
        caps->videoMemory = videoMemory;
        return caps;
    }

private:
    void record(const std::string& event)
    {
        // At exit the log may already be destroyed: echoing displays only
        // write to standard error.
        if (echo) {
            std::cerr << event << ";" << std::flush;
            return;
        }
        events().push_back(event);
    }

    std::string m_name = "display";
};

// A second display type, for replacing one display by another.
class OtherRecordingDisplay : public RecordingDisplay
{
public:
    OtherRecordingDisplay() { setName("other"); }
};

// Records every call with its name.
class RecordingListener : public DisplayListener
{
public:
    explicit RecordingListener(std::string name) : m_name(std::move(name)) {}

    void resized(std::uint32_t width, std::uint32_t height) override
    {
        events().push_back(m_name + ".resized " + std::to_string(width) + "x" + std::to_string(height));
    }
    void activated(bool active) override
    {
        events().push_back(m_name + ".activated " + (active ? "true" : "false"));
    }
    void removed() override { events().push_back(m_name + ".removed"); }

private:
    std::string m_name;
};

// A display-dependent resource: loaded, releasable, recording unload and
// restore.
class RecordingResource : public quarn::assets::Resource
{
public:
    explicit RecordingResource(std::string name, bool releasable = true)
        : Resource(releasable), m_name(std::move(name))
    {
        setLoaded();
    }

    quarn::core::RefCounted* data() override { return nullptr; }
    std::uint32_t size() const override { return 0; }

protected:
    void unloadImpl() override { events().push_back(m_name + ".unload"); }
    void restoreImpl() override { events().push_back(m_name + ".restore"); }

private:
    std::string m_name;
};

} // namespace quarn::graphics::test
