#include "fuzz/importfuzz.h"
#include "quarn/modules/import/gifimporter.h"

// Imports the bytes as a single GIF image and as an animation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    quarn::import::GIFImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *image);
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<quarn::import::GIFImporter::Frame> frames;
    try {
        quarn::import::GIFImporter::importAnimation(input, frames);
    } catch (const std::exception&) {
    }
    return 0;
}
