/*
 * Resolves names to assets through provider groups, a root directory and builders, and records the
 * results in a manifest. openAsset() and openSourceAsset() check the name, search the providers,
 * fall back to the root directory and pass the find to openAndBuild(), where a builder may swap it
 * for a derived target. Builders call back into the manager to find, create and open their
 * targets, so requests can nest. Group 0 takes the registered providers and stands in for groups
 * that do not exist.
 */
#include "quarn/assets/assetmanager.h"

#include <exception>
#include <sstream>

#include "quarn/assets/assetname.h"
#include "quarn/assets/assetquery.h"
#include "quarn/assets/scriptfilerule.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/stringutils.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/filepath.h"

namespace quarn::assets {

namespace {

// Constructed on first use, so the manager can be reached during static initialization. Access to
// the bare holder lets a caller see whether a manager exists without creating one.
std::unique_ptr<AssetManager>& holder()
{
    static std::unique_ptr<AssetManager> manager;
    return manager;
}

std::ios::openmode streamMode(int mode)
{
    return mode == AssetManager::OPENMODE_BINARY ? std::ios::in | std::ios::binary : std::ios::in;
}

} // namespace

AssetManager::AssetManager() = default;

AssetManager::~AssetManager()
{
    // Left to themselves, members go in reverse order of declaration, which would release the
    // builders after the providers. Emptying them by hand puts the builders first.
    try {
        m_builders.clear();
        m_groups.clear();
        m_root = nullptr;
        m_bypass = nullptr;
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_ERROR) << e.what() << std::endl;
    } catch (...) {
        QUARN_LOG(LOG_ERROR) << "Unknown exception in AssetManager destructor" << std::endl;
    }
}

const AssetManager& AssetManager::instance() { return instanceMutable(); }

AssetManager& AssetManager::instanceMutable()
{
    std::unique_ptr<AssetManager>& manager = holder();
    if (!manager)
        manager.reset(new AssetManager);
    return *manager;
}

void AssetManager::dropAllProviders()
{
    // Reads the holder rather than instanceMutable(), so that a shutdown does not create a manager
    // just to empty it.
    AssetManager* manager = holder().get();
    if (!manager)
        return;
    manager->m_groups.clear();
    manager->m_root = nullptr;
    // Builders may be in an unknown state after a crash: they are neither run
    // nor destroyed again, only kept where they can still be found.
    static auto* abandoned = new std::vector<std::unique_ptr<AssetBuilder>>;
    for (std::unique_ptr<AssetBuilder>& builder : manager->m_builders)
        abandoned->push_back(std::move(builder));
    // The moved-from pointers are null by now, so clearing the list destroys no builder.
    manager->m_builders.clear();
}

AssetProviderComposite& AssetManager::getProviderComposite()
{
    // The index operator inserts a null entry for a missing key, which is filled at once.
    AssetProviderCompositeRefPtr& composite = m_groups[0];
    if (!composite)
        composite = new AssetProviderComposite;
    return *composite;
}

void AssetManager::registerProvider(const AssetProviderRefPtr& provider) { getProviderComposite().addProvider(provider); }

void AssetManager::unregisterProvider(const AssetProvider* provider) { getProviderComposite().removeProvider(provider); }

void AssetManager::unregisterAllProviders() { getProviderComposite().removeAllProviders(); }

void AssetManager::registerDirectory(const std::string& directory)
{
    registerProvider(AssetProviderRefPtr(new DirectoryProvider(directory)));
}

void AssetManager::setUniqueNameCheckEnabled(bool enabled)
{
    // Reaches only the composites that exist at the time of the call.
    for (auto& [key, composite] : m_groups) {
        if (composite)
            composite->setUniqueNameCheckEnabled(enabled);
    }
}

AssetRefPtr AssetManager::openAsset(const std::string& name, std::uint64_t group, OpenMode mode)
{
    if (!isServableName(name)) {
        QUARN_LOG(LOG_ERROR) << "Refusing asset name '" << name
                             << "': only relative paths without '..' are served" << std::endl;
        return nullptr;
    }
    AssetRefPtr asset = searchProviders(name, group);
    if (!asset)
        asset = findBelowRoot(name);
    return openAndBuild(asset, name, mode);
}

AssetRefPtr AssetManager::openSourceAsset(const std::string& name, OpenMode mode)
{
    if (!isServableName(name)) {
        QUARN_LOG(LOG_ERROR) << "Refusing asset name '" << name
                             << "': only relative paths without '..' are served" << std::endl;
        return nullptr;
    }
    AssetRefPtr asset = searchProviders(name, 0);
    if (!asset)
        asset = findBelowRoot(name);
    // The final false keeps openAndBuild() from asking any builder; opening and recording stay the
    // same.
    return openAndBuild(asset, name, mode, false);
}

AssetRefPtr AssetManager::openFile(const std::string& path)
{
    // Paths the program makes may be absolute; they are not looked up below
    // the root, only in the providers and then on disk.
    AssetRefPtr asset = isServableName(path) ? openAsset(path)
                                             : openAndBuild(searchProviders(path, 0), path, OPENMODE_BINARY);
    // A directory is no file to read, on this way around asset management either.
    if (asset || !quarn::io::exists(path) || quarn::io::isDirectory(path))
        return asset;
    // Every loader reaches files outside the providers here. A script's call
    // may have handed the name down through any number of engine calls: then
    // the script's path rule decides, as it does for members that take paths.
    ScriptFileRule::apply(path);
    QUARN_LOG(LOG_WARNING) << "Bypassing asset management for file '" << path << "'!" << std::endl;
    if (!m_bypass)
        m_bypass = new providers::DummyAssetProvider;
    asset = m_bypass->findAsset(path, true);
    // This way around does not pass through openAndBuild(), so the file has to be recorded here.
    m_manifest.record(asset->getDescription());
    return asset;
}

std::string AssetManager::findFile(const std::string& name)
{
    WildcardPathAssetQuery query(name);
    AssetDescriptionList found;
    // Groups are asked in ascending key order, and the first one with a match settles the result:
    // one match returns its path, two or more throw. The list is therefore still empty whenever
    // the next group is asked, and matches in later groups are not looked at.
    for (auto& [key, composite] : m_groups) {
        if (!composite)
            continue;
        composite->query(query, found);
        if (found.size() == 1)
            return found.front()->getPath();
        if (found.size() > 1) {
            std::string message = "More than one file with filename '" + name + "' found!\n";
            for (const AssetDescription* description : found)
                message += description->getPath() + "\n";
            QUARN_THROW(quarn::core::Exception, message);
        }
    }
    return std::string();
}

AssetRefPtr AssetManager::openModifiedAsset(const std::string& name)
{
    AssetProviderComposite* composite = findComposite(0);
    if (!composite || !isServableName(name))
        return nullptr;
    bool modified = false;
    {
        // The block releases the asset used for the check before openAsset() looks the name up
        // again. Null from this method can mean unchanged as well as not found.
        AssetRefPtr asset = composite->findAsset(name, false);
        modified = asset && asset->getProvider() && asset->getProvider()->checkIfModified(*asset);
    }
    return modified ? openAsset(name) : nullptr;
}

AssetRefPtr AssetManager::createAsset(const std::string& path)
{
    for (auto& [key, composite] : m_groups) {
        if (!composite)
            continue;
        // The first group that accepts the path creates the asset, and later groups are not asked.
        if (AssetRefPtr created = composite->createAsset(path))
            return created;
    }
    // Files served from below the root directory take built files there too.
    if (!m_root)
        m_root = new DirectoryProvider(m_rootDirectory);
    return m_root->createAsset(path);
}

void AssetManager::setRootDirectory(const std::string& directory)
{
    m_rootDirectory = directory;
    // Dropping the old provider makes the next findBelowRoot() or createAsset() construct one for
    // the new directory.
    m_root = nullptr;
}

void AssetManager::addAssetBuilder(AssetBuilder* builder)
{
    // The manager owns the builder from here on, so it must come from new and be added only once.
    // A null pointer is ignored.
    if (builder)
        m_builders.emplace_back(builder);
}

void AssetManager::deleteAssetBuilders() { m_builders.clear(); }

void AssetManager::dumpProviders(std::ostream& out) const
{
    for (const auto& [key, composite] : m_groups) {
        if (!composite)
            continue;
        for (const AssetProviderRefPtr& provider : composite->getProviders())
            provider->dump(out);
    }
}

AssetProviderComposite* AssetManager::findComposite(std::uint64_t group) const
{
    // If only group 0 exists, a request for group 7 gets the composite of group 0. The result is
    // null when group 0 is missing too, so callers have to check it.
    auto found = m_groups.find(group);
    if (found != m_groups.end() && found->second)
        return found->second.get();
    found = m_groups.find(0);
    return found != m_groups.end() ? found->second.get() : nullptr;
}

AssetRefPtr AssetManager::searchProviders(const std::string& name, std::uint64_t group)
{
    // Keep the composite alive while its members search.
    AssetProviderCompositeRefPtr composite(findComposite(group));
    if (!composite)
        return nullptr;
    // The exact spelling goes first, so it wins over a file that differs only in case, and the
    // warning below appears only when the looser search was needed.
    AssetRefPtr asset = composite->findAsset(name, true);
    if (asset)
        return asset;
    asset = composite->findAsset(name, false);
    if (asset)
        QUARN_LOG(LOG_WARNING) << "Case mismatch for file '" << asset->getDescription().getPath()
                               << "', requested as '" << name << "'" << std::endl;
    return asset;
}

AssetRefPtr AssetManager::findBelowRoot(const std::string& name)
{
    if (!m_root)
        m_root = new DirectoryProvider(m_rootDirectory);
    AssetRefPtr asset = m_root->findAsset(name, false);
    if (!asset)
        return nullptr;
    std::string directory = quarn::io::FilePath::getParent(asset->getDescription().getPath());
    // insert() reports true only for a directory not yet in the set, so each is announced once:
    // "textures/a.png" logs a warning, a later "textures/b.png" from the same directory does not.
    if (m_warnedDirectories.insert(directory).second)
        QUARN_LOG(LOG_WARNING) << "Serving files of directory '" << (directory.empty() ? "." : directory)
                               << "' outside asset management, first '" << name << "'!" << std::endl;
    return asset;
}

AssetRefPtr AssetManager::openAndBuild(AssetRefPtr asset, const std::string& name, int mode, bool build)
{
    // A null asset is not the end: a builder set to use its target without a source can still
    // answer. An asset that fails to open, however, ends the request before any builder is asked.
    if (asset) {
        try {
            asset->open(streamMode(mode));
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
            return nullptr;
        }
    }
    // Taken from the requested name, since there may be no asset to ask.
    std::string extension = quarn::io::FilePath::getExtension(name);
    // The first builder that serves the extension and answers with an asset
    // replaces what was found; a builder is asked once, whichever of its
    // extensions matched.
    bool built = !build;
    for (auto builder = m_builders.begin(); builder != m_builders.end() && !built; ++builder) {
        for (const std::string& accepted : (*builder)->getSourceExtensions()) {
            if (accepted.empty())
                break;
            if (quarn::core::toLower(accepted) != extension)
                continue;
            // Null means that the builder declined, and the next one gets its turn. A failed build
            // throws instead, and the exception passes on to the caller.
            AssetRefPtr target = AssetBuilder::buildAsset(**builder, asset.get(), name);
            if (target) {
                // Does nothing for a target that openAsset() already opened; one fresh from a
                // rebuild may still be closed.
                target->open(streamMode(mode));
                asset = target;
                built = true;
            }
            break;
        }
    }
    // Records what is handed out. When a builder replaced the source, that is the target;
    // buildAsset() has already recorded the pair.
    if (asset)
        m_manifest.record(asset->getDescription());
    return asset;
}

} // namespace quarn::assets
