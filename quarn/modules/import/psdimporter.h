#pragma once

#include "quarn/graphics/imageimporter.h"

namespace quarn::import {

// Reads the merged image of 8-bit RGB Photoshop files, raw or PackBits
// compressed, as RGB or RGBA.
class PSDImporter : public quarn::graphics::ImageImporter
{
public:
    const char* extension(unsigned) const override { return "psd"; }
    const char* formatName() const override { return "PSD"; }

    // False for every file it does not take (no "8BPS", other versions,
    // depths, modes or channel counts, other compression, sizes beyond a
    // pixel buffer, short pixel data), with the image untouched;
    // FileReadException inside the header.
    bool importStream(std::istream& stream, quarn::graphics::Image& image) override;

    // Unpacks PackBits runs into the plane; runs are cut at the end of the
    // input and of the plane. Returns the bytes written.
    static std::size_t unpackBits(const std::uint8_t* input, std::size_t inputSize, std::uint8_t* plane,
                                  std::size_t planeSize);
};

} // namespace quarn::import
