#pragma once

#include "quarn/graphics/imageimporter.h"

namespace quarn::graphics {

// Reads Truevision TGA images: palette, true-colour and grayscale, raw or
// run-length encoded. The imported image always has its top row first.
class TGAImporter : public ImageImporter
{
public:
    const char* extension(unsigned) const override { return "tga"; }
    const char* formatName() const override { return "TGA"; }
    // TGA files have no signature to test.
    bool detectsContent() const override { return false; }

    // False for variants it does not read; FileReadException for files that end too early.
    bool importStream(std::istream& stream, Image& image) override;
};

} // namespace quarn::graphics
