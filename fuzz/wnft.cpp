/*
 * Hands the input to a font importer through importBytes, with a new font and importer for each
 * run.
 */
#include "fuzz/importfuzz.h"
#include "quarn/modules/import/wrennetfontimporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::graphics::FontRefPtr font(new quarn::graphics::Font);
    quarn::import::WrennetFontImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *font);
    return 0;
}
