#pragma once

#include "quarn/graphics/imageimporter.h"

namespace quarn::libpng {

// Reads every PNG variant through libpng as 8-bit RGB or RGBA, top row first.
class LibPNGImporter : public quarn::graphics::ImageImporter
{
public:
    const char* extension(unsigned) const override { return "png"; }
    const char* formatName() const override { return "PNG"; }

    // False without the PNG signature; ContentException for damaged or cut
    // files, which leave the image as it was.
    bool importStream(std::istream& stream, quarn::graphics::Image& image) override;
};

} // namespace quarn::libpng
