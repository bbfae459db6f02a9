#pragma once

#include "quarn/graphics/fontimporter.h"

namespace quarn::import {

// Reads the engine's prebuilt bitmap fonts ("wnft"): a header, per-character
// widths and rectangles, and an 8-bit alpha image that becomes white RGBA on
// a texture whose height is a power of two of at least 128.
class WrennetFontImporter : public quarn::graphics::FontImporter
{
public:
    const char* extension(unsigned) const override { return "wnft"; }
    const char* formatName() const override { return "Wrennet Font"; }

    // False without the magic (also for streams too short to hold it);
    // FileReadException inside the header, ContentException "Unexpected
    // file content" inside the tables or the image.
    bool importStream(std::istream& stream, quarn::graphics::Font& font) override;

    // 128, doubled while below the image height and below 2048, then once
    // more if still below: 100 gives 128, 200 gives 256, 3000 gives 4096.
    static std::uint32_t textureHeight(std::uint32_t imageHeight);
};

} // namespace quarn::import
