/*
 * Reads whole assets into memory as raw bytes. loadFileToBuffer finds the asset by name and holds
 * the reference while loadAssetToBuffer reads it; a missing, unopened or empty asset leaves as an
 * exception that carries a name, so a returned string is never empty.
 */
#include "quarn/modules/cal3d/cal3dbuffer.h"

#include <istream>
#include <iterator>

#include "quarn/assets/assetmanager.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/core/sourcelocation.h"
#include "quarn/io/ioexception.h"

namespace quarn::cal3d {

namespace {

[[noreturn]] void throwReadError(const quarn::assets::Asset& asset, const char* file, int line)
{
    quarn::io::FileReadException error(file, line, "quarn::cal3d::loadAssetToBuffer");
    error.setFileName(asset.getDescription().getName());
    throw error;
}

} // namespace

std::string loadAssetToBuffer(quarn::assets::Asset& asset)
{
    // Closing first makes the read begin at the start, even when the asset was already open and
    // partly read.
    asset.close();
    asset.open(std::ios::in | std::ios::binary);
    if (!asset.getStream())
        throwReadError(asset, QUARN_FILE, __LINE__);
    std::istream input(asset.getStream());
    // Stream buffer iterators take every byte as it is, with white space kept.
    std::string buffer((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    if (buffer.empty())
        throwReadError(asset, QUARN_FILE, __LINE__);
    if (input.bad())
        throwReadError(asset, QUARN_FILE, __LINE__);
    return buffer;
}

std::string loadFileToBuffer(const std::string& name)
{
    quarn::assets::AssetRefPtr asset =
        quarn::assets::AssetManager::instanceMutable().openAsset(name, 0, quarn::assets::AssetManager::OPENMODE_BINARY);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, name);
    return loadAssetToBuffer(*asset);
}

} // namespace quarn::cal3d
