#include "fuzz/importfuzz.h"
#include "quarn/modules/libpng/libpngexporter.h"
#include "quarn/modules/libpng/libpngimporter.h"

// Imports the bytes as PNG and writes every accepted image back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    quarn::libpng::LibPNGImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *image);
    if (image->created()) {
        std::ostringstream output;
        quarn::libpng::LibPNGExporter().exportStream(output, *image);
    }
    return 0;
}
