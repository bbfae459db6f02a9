/*
 * A resource moves between never loaded, loaded and unloaded, and takes a new serial from one
 * shared counter at each change, which is what isNewer() compares. Loading goes through
 * loadFromAsset(), whether it starts from a file name, a reload or ensureLoaded(); subclasses
 * supply the actual work in the Impl methods. The stored file rule is put in force around that
 * work.
 */
#include "quarn/assets/resource.h"

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/assetprovider.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"

namespace quarn::assets {

namespace {

// Main thread only, like every resource.
std::int32_t serialCounter = 0;

// Closes the asset without letting a second failure hide the first.
void closeQuietly(Asset& asset)
{
    try {
        asset.close();
    } catch (...) {
    }
}

} // namespace

Resource::Resource(bool releasable)
    : m_fileRule(ScriptFileRule::current()), m_serial(takeSerial()), m_releasable(releasable)
{
}

// A copy shares the source but not the state: it starts as never loaded, so ensureLoaded() loads
// it from that source.
Resource::Resource(const Resource& other)
    : quarn::core::RefCounted(other), m_sourceAsset(other.m_sourceAsset),
      m_fileRule(ScriptFileRule::taken(other.m_fileRule)), m_serial(takeSerial()), m_releasable(other.m_releasable)
{
}

Resource& Resource::operator=(const Resource& other)
{
    if (this == &other)
        return *this;
    m_sourceAsset = other.m_sourceAsset;
    // When the other side has no rule, the one already held here is used instead.
    m_fileRule = ScriptFileRule::taken(other.m_fileRule ? other.m_fileRule : m_fileRule);
    m_state = other.m_state;
    m_serial = takeSerial();
    return *this;
}

Resource::~Resource() = default;

std::string Resource::toString() const
{
    return m_sourceAsset ? m_sourceAsset->getDescription().getName() : std::string();
}

void Resource::setSourceAsset(Asset* asset)
{
    m_sourceAsset = asset;
    m_fileRule = ScriptFileRule::taken(m_fileRule);
}

std::string Resource::getSourcePath() const
{
    return m_sourceAsset ? m_sourceAsset->getDescription().getPath() : std::string();
}

void Resource::loadFromAsset(Asset* asset)
{
    // Held for the whole load: setting it as source may drop the last other reference.
    AssetRefPtr held(asset);
    const ScriptFileRule::Scope rule(m_fileRule);
    if (!asset->isOpen())
        asset->open(std::ios::in | std::ios::binary);
    // An asset that was already open may have been read in part, so loading starts from the
    // beginning again.
    if (asset->getStream())
        asset->getStream()->pubseekpos(0, std::ios::in);
    // Set before loadImpl(), which can therefore ask for its source asset.
    setSourceAsset(asset);
    try {
        loadImpl(*asset);
        asset->close();
    } catch (...) {
        closeQuietly(*asset);
        // After a failure the source is gone while state and serial stay as they were, so a later
        // reload() only logs a warning.
        m_sourceAsset = nullptr;
        throw;
    }
    setLoaded();
}

void Resource::loadFile(const std::string& fileName)
{
    // The rule has to be in force before openFile(), so that the file lookup runs under it too.
    m_fileRule = ScriptFileRule::taken(m_fileRule);
    const ScriptFileRule::Scope rule(m_fileRule);
    AssetRefPtr asset = AssetManager::instanceMutable().openFile(fileName);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, fileName);
    loadFromAsset(asset.get());
}

void Resource::unload()
{
    if (m_state != STATE_LOADED)
        return;
    unloadImpl();
    m_state = STATE_UNLOADED;
    m_serial = takeSerial();
}

void Resource::restore()
{
    if (m_state != STATE_UNLOADED)
        return;
    // The state changes only after restoreImpl() returns; if it throws, the resource stays
    // unloaded and can be restored again.
    const ScriptFileRule::Scope rule(m_fileRule);
    restoreImpl();
    setLoaded();
}

// A loaded resource is left alone, and so is a never loaded one without a source, which stays
// unloaded without an error.
void Resource::ensureLoaded()
{
    if (m_state == STATE_UNLOADED)
        restore();
    else if (m_state == STATE_NEVER_LOADED && m_sourceAsset)
        loadFromAsset(m_sourceAsset.get());
}

void Resource::reload()
{
    if (!m_sourceAsset) {
        QUARN_LOG(LOG_WARNING) << "Reloading impossible (" << toString() << ")" << std::endl;
        return;
    }
    QUARN_LOG(LOG_INFO) << "Reloading " << m_sourceAsset->getDescription().getName() << std::endl;
    loadFromAsset(m_sourceAsset.get());
}

std::int32_t Resource::getSerialCounter() { return serialCounter; }

void Resource::setLoaded()
{
    m_fileRule = ScriptFileRule::taken(m_fileRule);
    m_state = STATE_LOADED;
    m_serial = takeSerial();
}

// The increment comes first: the first serial is 1, and a counter of 0 means none was handed out.
std::int32_t Resource::takeSerial() { return ++serialCounter; }

} // namespace quarn::assets
