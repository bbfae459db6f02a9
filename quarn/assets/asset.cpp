#include "quarn/assets/asset.h"

#include <exception>

#include "quarn/assets/assetprovider.h"
#include "quarn/core/logger.h"
#include "quarn/io/filepath.h"

namespace quarn::assets {

namespace {

// Touched on the main thread only, like every asset.
int openAssets = 0;
int highestReported = 0;

void countOpened()
{
    ++openAssets;
    if (openAssets % 50 == 0 && openAssets > highestReported) {
        QUARN_LOG(LOG_WARNING) << openAssets << " open assets!" << std::endl;
        highestReported = openAssets;
    }
}

} // namespace

Asset::Asset(AssetProvider* provider, AssetDescription* description, std::streambuf* stream)
    : m_provider(provider), m_description(description), m_stream(stream)
{
    if (m_provider)
        m_provider->addDestructionListener(this);
}

Asset::~Asset()
{
    closeQuietly();
    if (m_provider)
        m_provider->removeDestructionListener(this);
}

void Asset::open(std::ios::openmode mode)
{
    if (m_stream || !m_provider)
        return;
    m_stream = m_provider->openAsset(*this, mode);
    if (m_stream)
        countOpened();
}

void Asset::close()
{
    if (!m_stream)
        return;
    if (m_provider) {
        // The provider deletes the buffer; forget it even when that throws.
        try {
            m_provider->closeAsset(*this);
        } catch (...) {
            m_stream = nullptr;
            --openAssets;
            throw;
        }
    } else {
        delete m_stream;
    }
    m_stream = nullptr;
    --openAssets;
}

std::string Asset::getExtension() const { return quarn::io::FilePath::getExtension(m_description->getName()); }

int Asset::getOpenAssetCount() { return openAssets; }

void Asset::closeQuietly()
{
    try {
        close();
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_WARNING) << "Closing asset '" << m_description->getPath() << "' failed: " << e.what()
                               << std::endl;
    }
}

void Asset::forgetProvider()
{
    m_provider->removeDestructionListener(this);
    m_provider = nullptr;
    m_orphanDescription = *m_description;
    m_description = &m_orphanDescription;
}

void Asset::objectFinalized(quarn::core::WeakRefCounted* object)
{
    if (!m_provider || object != static_cast<quarn::core::WeakRefCounted*>(m_provider))
        return;
    closeQuietly();
    forgetProvider();
}

void Asset::objectDestroyed(quarn::core::WeakRefCounted* object)
{
    // A provider deleted without counting: its own parts are gone already, so
    // the buffer is dropped here rather than through it, and the description
    // cannot be copied.
    if (!m_provider || object != static_cast<quarn::core::WeakRefCounted*>(m_provider))
        return;
    if (m_stream) {
        delete m_stream;
        m_stream = nullptr;
        --openAssets;
    }
    // The provider took its descriptions with it; only an empty one is left.
    m_provider = nullptr;
    m_description = &m_orphanDescription;
}

} // namespace quarn::assets
