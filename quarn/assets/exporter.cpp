/*
 * Runs a format's exportInto on the stream buffer of an open asset and adds the asset's path to
 * I/O errors that name no file.
 */
#include "quarn/assets/exporter.h"

#include "quarn/io/binaryioexception.h"

namespace quarn::assets {

void Exporter::exportAsset(Asset* asset, quarn::core::RefCounted* object)
{
    const std::string& path = asset->getDescription().getPath();
    std::ostream stream(asset->getStream());
    // An asset without a stream buffer ends here too, as a null buffer sets badbit.
    if (stream.fail() || stream.bad()) {
        quarn::io::FileWriteException error(QUARN_FILE, __LINE__, "quarn::assets::Exporter::exportAsset");
        error.setFileName(path);
        throw error;
    }
    try {
        exportInto(stream, object);
    } catch (quarn::io::IOException& e) {
        if (e.getFileName().empty())
            e.setFileName(path);
        throw;
    }
}

} // namespace quarn::assets
