/*
 * Decodes the bytes once as a JPEG image through importBytes, which absorbs the importer's
 * standard exceptions; the image itself is not examined, only dropped.
 */
#include "fuzz/importfuzz.h"
#include "quarn/core/logger.h"
#include "quarn/modules/libjpeg/libjpegimporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every damaged file logs the library's complaints.
    static const int quiet = quarn::core::Logger::instance().setVerbosity(0);
    (void)quiet;
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    quarn::libjpeg::LibJPEGImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *image);
    return 0;
}
