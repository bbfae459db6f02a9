/*
 * Serves assets straight from files on disk, with the table of descriptions kept by the base
 * class. Size and time are read from disk when a description is made and again when its asset is
 * opened or closed, and checkIfModified compares against the time last read.
 */
#include "quarn/assets/providers/defaultfileassetprovider.h"

#include <fstream>
#include <memory>

#include "quarn/io/fileattributes.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"

namespace quarn::assets::providers {

std::streambuf* DefaultFileAssetProvider::openAsset(Asset& asset, std::ios::openmode mode)
{
    const std::string& path = asset.getDescription().getPath();
    std::string native = quarn::io::FilePath::toNative(path);
    // Some systems open a directory as a file stream whose reads then fail;
    // a directory is never an asset's data.
    if (quarn::io::exists(native) && quarn::io::isDirectory(native))
        QUARN_THROW(quarn::io::FileNotFoundException, native);
    auto buffer = std::make_unique<std::filebuf>();
    // On failure the buffer is freed by its owner as the exception leaves.
    if (!buffer->open(native, mode))
        QUARN_THROW(quarn::io::FileNotFoundException, native);
    // Done after opening, since a write mode may just have created or emptied the file. A path
    // that is not in the table is skipped.
    if (AssetDescription* entered = findKey(path))
        updateDescription(*entered);
    return buffer.release();
}

// Only a later time counts: with 100 recorded, 101 on disk means modified, while 100 or 99 does
// not.
bool DefaultFileAssetProvider::checkIfModified(Asset& asset)
{
    const AssetDescription& description = asset.getDescription();
    auto onDisk = static_cast<std::int64_t>(quarn::io::getModificationTime(description.getPath()));
    return onDisk > description.getModificationTime();
}

void DefaultFileAssetProvider::updateDescription(AssetDescription& description)
{
    description.setFilesize(quarn::io::getFilesize(description.getPath()));
    description.setModificationTime(static_cast<std::int64_t>(quarn::io::getModificationTime(description.getPath())));
}

} // namespace quarn::assets::providers
