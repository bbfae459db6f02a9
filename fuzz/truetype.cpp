#include "fuzz/importfuzz.h"
#include "quarn/modules/truetype/truetypefontimporter.h"

// Bakes at a small size into a small image, so that each run stays quick.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::graphics::FontRefPtr font(new quarn::graphics::Font(12));
    quarn::truetype::TrueTypeFontImporter importer;
    importer.setImageFormat(128, 128, 8);
    quarn::fuzz::importBytes(data, size, importer, *font);
    return 0;
}
