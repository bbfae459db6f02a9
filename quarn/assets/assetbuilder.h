#pragma once

#include <string>
#include <vector>

#include "quarn/assets/asset.h"
#include "quarn/assets/assetquery.h"

namespace quarn::assets {

// Turns a requested source asset into a derived target and serves the target
// instead, building it when it is missing or older than the source.
class AssetBuilder
{
public:
    AssetBuilder() = default;
    AssetBuilder(const AssetBuilder&) = delete;
    AssetBuilder& operator=(const AssetBuilder&) = delete;
    virtual ~AssetBuilder();

    virtual bool isSourceNewer(Asset& source, Asset& target);
    // Lower-case extensions without the dot; an empty entry ends the list.
    virtual std::vector<std::string> getSourceExtensions() const = 0;
    virtual std::string getTargetExtension() const = 0;
    // Reads the source and writes the target's stream.
    virtual void build(Asset& source, Asset& target) = 0;
    // The file name of the request with the target extension; the directory
    // part is dropped.
    virtual std::string getTargetName(const std::string& requestedName) const;
    virtual bool acceptsSource(Asset& source) const;

    // The target for the request, built when needed; null when the builder
    // does not serve it. A failed build leaves no target file behind.
    static AssetRefPtr buildAsset(AssetBuilder& builder, Asset* source, const std::string& requestedName);

    void setQuery(const AssetQueryRefPtr& query) { m_query = query; }
    const AssetQueryRefPtr& getQuery() const { return m_query; }
    // Empty: the directory of the source.
    void setTargetDirectory(const std::string& directory) { m_targetDirectory = directory; }
    const std::string& getTargetDirectory() const { return m_targetDirectory; }
    void setUseTargetWithoutSource(bool use) { m_useTargetWithoutSource = use; }
    bool getUseTargetWithoutSource() const { return m_useTargetWithoutSource; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setSpaceReplacement(char replacement) { m_spaceReplacement = replacement; }
    char getSpaceReplacement() const { return m_spaceReplacement; }

private:
    std::string m_targetDirectory;
    bool m_useTargetWithoutSource = false;
    AssetQueryRefPtr m_query;
    bool m_enabled = true;
    char m_spaceReplacement = ' ';
};

} // namespace quarn::assets
