/*
 * Serves a derived file in place of its source, building it first when it is missing or out of
 * date. buildAsset() works out the target path, needsRebuild() compares the ages, and rebuild()
 * writes a partial file, renames it and asks the AssetManager for an asset on the final path. A
 * target that is still current is opened by name through the AssetManager instead. Both ways end
 * with an entry in the manifest that pairs source and target.
 */
#include "quarn/assets/assetbuilder.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/dummyassetprovider.h"
#include "quarn/assets/sourcetimes.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/directory.h"
#include "quarn/io/file.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/filepath.h"

namespace quarn::assets {

namespace {

using quarn::io::FilePath;

// Whether the target must be (re)built, and why.
bool needsRebuild(AssetBuilder& builder, Asset* source, bool targetExists, const std::string& targetName,
                  const std::string& targetPath, std::string& reason)
{
    // Without a source there is nothing to build from. buildAsset() relies on this answer, since
    // it dereferences the source once a rebuild is called for.
    if (!source)
        return false;
    if (!targetExists) {
        reason = "Target not found";
        return true;
    }
    // The temporary asset only points at this description and the provider below, so both are
    // declared before it and outlive it. It is never opened; it just carries the file's time to
    // isSourceNewer().
    AssetDescription description;
    description.setName(targetName);
    description.setPath(targetPath);
    description.setModificationTime(static_cast<std::int64_t>(quarn::io::getModificationTime(targetPath)));
    providers::DummyAssetProviderRefPtr provider(new providers::DummyAssetProvider);
    AssetRefPtr target(new Asset(provider.get(), &description));
    if (!builder.isSourceNewer(*source, *target))
        return false;
    reason = "Source asset (" + source->getDescription().getTimeText() + ") is newer than target (" +
             description.getTimeText() + ")";
    return true;
}

// Called while rebuild() handles an exception: a failed removal is logged here, so that the first
// error is the one rethrown.
void removeQuietly(const std::string& path)
{
    try {
        if (quarn::io::exists(path))
            quarn::io::File::removeFile(path);
    } catch (const std::exception&) {
        QUARN_LOG(LOG_ERROR) << "Failed to remove file " << path << std::endl;
    }
}

// The target is written to a file beside it and moved into place only when
// complete: a build cut short leaves the previous target as it was (older
// than its source, so it is rebuilt next time), never a partial one that
// looks up to date.
AssetRefPtr rebuild(AssetBuilder& builder, Asset& source, const std::string& requestedName,
                    const std::string& targetName, const std::string& targetPath, const std::string& reason)
{
    // Lying in the target's own directory, the partial file can be renamed into place without
    // crossing file systems.
    const std::string partialPath = targetPath + ".partial";
    providers::DummyAssetProviderRefPtr scratch(new providers::DummyAssetProvider);
    AssetRefPtr partial;
    try {
        quarn::io::File::createFile(partialPath);
        partial = scratch->findAsset(partialPath, true);
        partial->open(std::ios::out | std::ios::binary | std::ios::trunc);
        if (!partial->isOpen())
            QUARN_THROW(quarn::core::Exception, "Couldn't create asset '" + targetPath + "'");
        QUARN_LOG(LOG_INFO) << "Building asset " << requestedName << " -> " << targetName << " (" << reason << ")"
                            << std::endl;
        builder.build(source, *partial);
        // The stream is closed before the rename, so an exception from closing arrives while the
        // data still has its partial name.
        partial->close();
        std::error_code error;
        // Replaces an existing target. This overload reports failure through the error code, which
        // becomes an exception naming the target.
        std::filesystem::rename(partialPath, targetPath, error);
        if (error)
            QUARN_THROW(quarn::core::Exception, "Couldn't create asset '" + targetPath + "': " + error.message());
        // If this yields null, the handler below deletes the newly built target too.
        AssetRefPtr target = AssetManager::instanceMutable().createAsset(targetPath);
        if (!target)
            QUARN_THROW(quarn::core::Exception, "Couldn't create asset '" + targetPath +
                                                    "': no asset provider serves its folder, which cannot take "
                                                    "built files");
        return target;
    } catch (...) {
        // Closing again is harmless after an earlier close(), even one that threw, because the
        // asset forgets its stream either way.
        try {
            if (partial)
                partial->close();
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
        }
        removeQuietly(partialPath);
        // A stale target that could not be rebuilt is not served either.
        removeQuietly(targetPath);
        throw;
    }
}

} // namespace

AssetBuilder::~AssetBuilder() = default;

bool AssetBuilder::isSourceNewer(Asset& source, Asset& target)
{
    // The qualified name selects the namespace function that compares descriptions; unqualified,
    // the lookup would stop at this member.
    return quarn::assets::isSourceNewer(source.getDescription(), target.getDescription());
}

std::string AssetBuilder::getTargetName(const std::string& requestedName) const
{
    // With target extension "dds" and '_' as replacement, "maps/Old Wall.tga" becomes
    // "Old_Wall.dds". A replacement of ' ' means that spaces stay.
    std::string name = FilePath::getFilename(FilePath::normalize(requestedName));
    name = FilePath::removeExtension(name) + "." + getTargetExtension();
    if (m_spaceReplacement != ' ')
        std::replace(name.begin(), name.end(), ' ', m_spaceReplacement);
    return name;
}

bool AssetBuilder::acceptsSource(Asset& source) const
{
    // Without a query, an enabled builder takes every source.
    return m_enabled && (!m_query || m_query->match(source.getDescription()));
}

AssetRefPtr AssetBuilder::buildAsset(AssetBuilder& builder, Asset* source, const std::string& requestedName)
{
    // With a source, acceptsSource() decides; without one, only the flag does. Null tells the
    // caller that this builder declines.
    if (source ? !builder.acceptsSource(*source) : !builder.m_useTargetWithoutSource)
        return nullptr;
    std::string targetName = builder.getTargetName(requestedName);
    std::string targetDir = FilePath::normalize(builder.m_targetDirectory);
    // With neither a target directory nor a source, the directory stays empty and the target is a
    // bare name in the working directory.
    if (targetDir.empty() && source)
        targetDir = FilePath::getParent(FilePath::normalize(source->getDescription().getPath()));
    // An empty directory is the working directory, which exists.
    if (!targetDir.empty() && !quarn::io::exists(targetDir)) {
        quarn::io::Directory(targetDir).create();
        QUARN_LOG(LOG_INFO) << "Created directory " << targetDir << std::endl;
    }

    std::string targetPath = FilePath::join(targetDir, targetName);
    bool targetExists = quarn::io::exists(targetPath);
    if (!targetExists) {
        // A provider may know the target under another path. That path is then the one compared
        // and rebuilt in place; several matches make findFile() throw.
        std::string found = AssetManager::instanceMutable().findFile(targetPath);
        if (!found.empty()) {
            targetPath = FilePath::normalize(found);
            targetExists = true;
        }
    }

    std::string reason;
    AssetRefPtr target;
    if (needsRebuild(builder, source, targetExists, targetName, targetPath, reason))
        target = rebuild(builder, *source, requestedName, targetName, targetPath, reason);
    else
        target = AssetManager::instanceMutable().openAsset(targetName, 0, AssetManager::OPENMODE_BINARY);

    if (target) {
        AssetDescription noSource;
        if (source)
            target->setSourcePath(source->getDescription().getPath());
        // A target served without a source is recorded against an empty description.
        AssetManager::instanceMutable().getManifest().recordBuilt(source ? source->getDescription() : noSource,
                                                                   target->getDescription());
    }
    return target;
}

} // namespace quarn::assets
