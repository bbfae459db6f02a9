#include "fuzz/importfuzz.h"
#include "quarn/modules/dds/ddsexporter.h"
#include "quarn/modules/dds/ddsimporter.h"

// Imports the bytes as DDS, with and without a mip-level limit, and writes
// every accepted image back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::uint32_t limit : {0u, 16u}) {
        quarn::dds::DDSImporter::maxMipmapSize = limit;
        quarn::dds::DDSImporter importer;
        quarn::dds::DDSImporter::maxMipmapSize = 0;
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        quarn::fuzz::importBytes(data, size, importer, *image);
        if (image->created()) {
            std::ostringstream output;
            quarn::dds::DDSExporter().exportStream(output, *image);
        }
    }
    return 0;
}
