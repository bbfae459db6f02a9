#pragma once

#include <ios>
#include <streambuf>
#include <string>

#include "quarn/assets/assetdescription.h"
#include "quarn/core/destructionlistener.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::assets {

class AssetProvider;

// One handle on a described asset. The provider both makes and disposes of
// the stream buffer, so opening and closing always go through it.
class Asset : public quarn::core::RefCounted, public quarn::core::DestructionListener
{
public:
    // The stream, when given, counts as already open; only in-memory
    // providers hand one over at construction.
    Asset(AssetProvider* provider, AssetDescription* description, std::streambuf* stream = nullptr);
    ~Asset() override;

    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // Opens on first use; does nothing when open or when the provider is gone.
    void open(std::ios::openmode mode);
    void close();
    bool isOpen() const { return m_stream != nullptr; }

    // Lower-cased text after the last "." of the name.
    std::string getExtension() const;

    AssetProvider* getProvider() const { return m_provider; }
    const AssetDescription& getDescription() const { return *m_description; }
    AssetDescription& getDescription() { return *m_description; }
    // Null while closed.
    std::streambuf* getStream() const { return m_stream; }

    // For an asset made by a builder: the path of the source it was built from.
    const std::string& getSourcePath() const { return m_sourcePath; }
    void setSourcePath(const std::string& path) { m_sourcePath = path; }

    // Open assets in the whole process, and the warning threshold reached.
    static int getOpenAssetCount();

    void objectFinalized(quarn::core::WeakRefCounted* object) override;
    void objectDestroyed(quarn::core::WeakRefCounted* object) override;

private:
    void closeQuietly();
    void forgetProvider();

    AssetProvider* m_provider;
    AssetDescription* m_description;
    std::string m_sourcePath;
    std::streambuf* m_stream;
    // The description the asset keeps once its provider, which owned the
    // original, is gone.
    AssetDescription m_orphanDescription;
};

using AssetRefPtr = quarn::core::RefPtr<Asset>;

} // namespace quarn::assets
