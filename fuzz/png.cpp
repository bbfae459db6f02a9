#include "fuzz/importfuzz.h"
#include "quarn/modules/import/pngimporter.h"

// Imports the bytes through the engine's own PNG decoder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    quarn::import::PNGImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *image);
    return 0;
}
