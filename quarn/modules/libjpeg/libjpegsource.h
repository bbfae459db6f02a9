#pragma once

#include <cstdio>
#include <istream>

#include <jpeglib.h>

namespace quarn::libjpeg {

// Feeds the decompressor from a std::istream, from the stream's current
// position on. Past the end it warns once and supplies an end-of-image
// marker, so that a cut file decodes with its missing part filled in; a
// stream without any data is an error.
void installStreamSource(j_decompress_ptr decompressor, std::istream& stream);

} // namespace quarn::libjpeg
