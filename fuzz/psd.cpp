/*
 * Fuzz target that decodes the input bytes with the PSD importer into a fresh image each time.
 */
#include "fuzz/importfuzz.h"
#include "quarn/modules/import/psdimporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    quarn::import::PSDImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *image);
    return 0;
}
