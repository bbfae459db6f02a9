#pragma once

#include "quarn/graphics/imageimporter.h"

namespace quarn::import {

// Reads uncompressed Windows bitmaps of 8 (palette) or 24 bits per pixel,
// top row first.
class BMPImporter : public quarn::graphics::ImageImporter
{
public:
    const char* extension(unsigned) const override { return "bmp"; }
    const char* formatName() const override { return "BMP"; }

    // False for every file it does not take (no "BM", compressed, other
    // depths, over 256 colours, sizes beyond a pixel buffer, short pixel
    // data), with the image untouched; FileReadException inside the header.
    bool importStream(std::istream& stream, quarn::graphics::Image& image) override;
};

} // namespace quarn::import
