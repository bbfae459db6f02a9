#pragma once

#include <cstdint>
#include <string>

#include "quarn/assets/asset.h"
#include "quarn/assets/scriptfilerule.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::assets {

// An object made (or to be made) from an asset: it remembers its source so it
// can be reloaded, released with the display's device objects and restored.
// One a script made or loaded reloads and restores under that script's file
// rule, whenever the engine gets to it.
class Resource : public quarn::core::RefCounted
{
public:
    enum State : std::uint8_t
    {
        STATE_NEVER_LOADED = 0,
        STATE_LOADED = 2,
        STATE_UNLOADED = 3
    };

    explicit Resource(bool releasable = false);
    Resource(const Resource& other);
    Resource& operator=(const Resource& other);
    ~Resource() override;

    // The object the resource stands for.
    virtual quarn::core::RefCounted* data() = 0;
    // Called after a resource provider made the resource available.
    virtual void prepare() {}
    virtual std::uint32_t size() const = 0;
    // The name of the source asset; empty without one.
    virtual std::string toString() const;

    void setSourceAsset(Asset* asset);
    Asset* getSourceAsset() const { return m_sourceAsset.get(); }
    // The path of the source asset; empty without one.
    std::string getSourcePath() const;

    void loadFromAsset(Asset* asset);
    void loadFile(const std::string& fileName);
    void unload();
    void restore();
    // Restores an unloaded resource, loads a never loaded one that has a source.
    void ensureLoaded();
    void reload();

    State getState() const { return m_state; }
    bool isLoaded() const { return m_state == STATE_LOADED; }
    bool isReleasable() const { return m_releasable; }
    std::int32_t getSerial() const { return m_serial; }

    // Newest first: true when a changed state more recently than b.
    static bool isNewer(const Resource* a, const Resource* b) { return a->m_serial > b->m_serial; }
    // The last serial handed out.
    static std::int32_t getSerialCounter();

protected:
    virtual void loadImpl(Asset& /*asset*/) {}
    virtual void unloadImpl() {}
    virtual void restoreImpl() {}

    // Marks the resource loaded with a fresh serial; for subclasses that load
    // without an asset.
    void setLoaded();

private:
    static std::int32_t takeSerial();

    AssetRefPtr m_sourceAsset;
    ScriptFileRule::Check m_fileRule = nullptr;
    std::int32_t m_serial;
    State m_state = STATE_NEVER_LOADED;
    bool m_releasable;
};

using ResourceRefPtr = quarn::core::RefPtr<Resource>;

} // namespace quarn::assets
