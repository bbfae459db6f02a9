#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/tgaexporter.h"
#include "quarn/graphics/tgaimporter.h"

namespace {

// Broken files answer with exceptions by the thousand; a stack trace for each
// would only slow the search.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

} // namespace

// Imports the bytes as a TGA file and, when that works, writes the image
// back, so that every image the importer accepts also meets the exporter.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    try {
        if (!quarn::graphics::TGAImporter().importStream(input, *image))
            return 0;
        std::ostringstream output;
        quarn::graphics::TGAExporter().exportStream(output, *image);
    } catch (const std::exception&) {
    }
    return 0;
}
