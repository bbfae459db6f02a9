/*
 * Keeps one description per normalised path and finds it by exact or case-folded key.
 * getDescription makes an entry on first use, and the derived class fills in size and time through
 * updateDescription. Descriptions are never removed while the provider lives, so the pointers
 * handed out stay valid as the table grows.
 */
#include "quarn/assets/providers/defaultassetprovider.h"

#include "quarn/assets/assetquery.h"
#include "quarn/core/stringutils.h"
#include "quarn/io/filepath.h"

namespace quarn::assets::providers {

namespace {

// Character by character, as the names on disk are compared elsewhere.
std::string fold(const std::string& text) { return quarn::core::toLower(text); }

} // namespace

void DefaultAssetProvider::closeAsset(Asset& asset)
{
    // Deleted before the update below, because destroying a file buffer flushes and closes it, and
    // only then is the size final. A null stream is harmless to delete.
    delete asset.getStream();
    // Size and time follow the file after writing.
    AssetDescription* entered = findKey(asset.getDescription().getPath());
    if (entered)
        updateDescription(*entered);
}

// Walks the owned list rather than the keys, so a description under several keys is listed once.
void DefaultAssetProvider::query(const AssetQuery& query, AssetDescriptionList& list)
{
    for (const std::unique_ptr<AssetDescription>& description : m_owned) {
        if (query.match(*description))
            list.push_back(description.get());
    }
}

AssetDescription* DefaultAssetProvider::getDescription(const std::string& path)
{
    std::string key = quarn::io::FilePath::normalize(path);
    if (AssetDescription* present = findKey(key))
        return present;
    auto description = std::make_unique<AssetDescription>();
    description->setName(quarn::io::FilePath::getFilename(key));
    description->setPath(key);
    // Needs the path set above. It runs before the description is entered, so an exception leaves
    // the table unchanged.
    updateDescription(*description);
    AssetDescription* made = description.get();
    m_owned.push_back(std::move(description));
    addKey(key, made);
    return made;
}

// After "A.txt" and then "a.TXT", both exact keys exist, but the folded key "a.txt" still leads to
// the first.
void DefaultAssetProvider::addKey(const std::string& key, AssetDescription* description)
{
    if (!description || !m_descriptions.emplace(key, description).second)
        return;
    m_foldedKeys.emplace(fold(key), description);
}

// The exact key is tried even when case does not matter, so "a.TXT" finds its own entry before the
// folded one.
AssetDescription* DefaultAssetProvider::lookUp(const std::string& name, bool exactCase) const
{
    if (AssetDescription* exact = findKey(name))
        return exact;
    if (exactCase)
        return nullptr;
    auto found = m_foldedKeys.find(fold(name));
    return found == m_foldedKeys.end() ? nullptr : found->second;
}

AssetDescription* DefaultAssetProvider::findKey(const std::string& key) const
{
    auto found = m_descriptions.find(key);
    return found == m_descriptions.end() ? nullptr : found->second;
}

} // namespace quarn::assets::providers
