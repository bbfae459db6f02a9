/*
 * Loads source text and hands it to the derived class to process. loadImpl reads an asset into a
 * string within the size limit and passes it to loadString, which brackets loadCodeImpl with
 * beginLoadCode and endLoadCode and keeps the text only once that has succeeded.
 */
#include "quarn/assets/coderesource.h"

#include <istream>

#include "quarn/assets/assetmanager.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/fileattributes.h"

namespace quarn::assets {

namespace {

// Read in pieces, so that a size promised by a description but not backed
// by the stream never becomes one large allocation.
constexpr std::size_t READ_CHUNK = 64 * 1024;

} // namespace

CodeResource::CodeResource(bool releasable) : Resource(releasable) {}

std::string CodeResource::toString() const
{
    std::string text = Resource::toString();
    return text.empty() ? "CodeResource" : text;
}

void CodeResource::loadString(const std::string& code, const char* origin)
{
    // Outside the try block: if this throws, endLoadCode is not called. Once it has returned, each
    // path below calls endLoadCode once, with false before an exception is passed on.
    beginLoadCode();
    try {
        loadCodeImpl(code.data(), code.size(), origin ? origin : "");
    } catch (quarn::io::IOException& e) {
        e.setThrowLocation("quarn::assets::CodeResource::loadString", "quarn/assets/coderesource", __LINE__);
        // A file name already in the exception is kept; the origin only fills a gap.
        if (e.getFileName().empty() && origin)
            e.setFileName(origin);
        endLoadCode(false);
        throw;
    } catch (quarn::core::Exception& e) {
        e.setThrowLocation("quarn::assets::CodeResource::loadString", "quarn/assets/coderesource", __LINE__);
        endLoadCode(false);
        throw;
    } catch (...) {
        endLoadCode(false);
        throw;
    }
    endLoadCode(true);
    // Reached only after success, so a failed reload leaves the previous code readable through
    // getCode.
    m_code = code;
    setLoaded();
}

void CodeResource::loadTextFileToString(const std::string& fileName, std::string& text)
{
    AssetRefPtr asset = AssetManager::instanceMutable().openAsset(fileName, 0, AssetManager::OPENMODE_TEXT);
    if (!asset || !asset->getStream())
        QUARN_THROW(quarn::io::FileNotFoundException, fileName);
    // The stream only borrows the asset's buffer, so the asset is closed after the reading is
    // done.
    std::istream stream(asset->getStream());
    quarn::io::loadTextFileToString(stream, text);
    asset->close();
}

void CodeResource::loadImpl(Asset& asset)
{
    const std::string& path = asset.getDescription().getPath();
    const std::uint32_t promised = asset.getDescription().getFilesize();
    if (promised > MAX_CODE_SIZE) {
        quarn::io::ContentException error("Code file too large: " + std::to_string(promised) + " bytes",
                                          QUARN_SOURCE_POSITION);
        error.setFileName(path);
        throw error;
    }
    std::istream stream(asset.getStream());
    std::string code;
    // For a promised 150000 bytes the pieces are 65536, 65536 and 18928. Data beyond the promised
    // size is not read, and a size of zero skips the loop and loads an empty string.
    while (code.size() < promised && stream) {
        std::size_t piece = std::min<std::size_t>(READ_CHUNK, promised - code.size());
        std::size_t before = code.size();
        code.resize(before + piece);
        stream.read(code.data() + before, static_cast<std::streamsize>(piece));
        // Trims the piece to what arrived, so that after a short read the size comparison below
        // sees the true count.
        code.resize(before + static_cast<std::size_t>(stream.gcount()));
    }
    // A stream that ends before the promised size is as broken as a failing one.
    if (stream.fail() || stream.bad() || code.size() != promised) {
        quarn::io::FileReadException error(QUARN_SOURCE_POSITION);
        error.setFileName(path);
        throw error;
    }
    loadString(code, path.c_str());
}

} // namespace quarn::assets
