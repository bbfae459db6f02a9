/*
 * Decodes arbitrary fuzzer bytes as a BMP image.
 */
#include "fuzz/importfuzz.h"
#include "quarn/modules/import/bmpimporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Image and importer are made anew for each input.
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    quarn::import::BMPImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *image);
    return 0;
}
