#pragma once

#include "quarn/graphics/imageexporter.h"

namespace quarn::libpng {

// Writes images as 8-bit RGB or RGBA PNG (by whether the image has alpha),
// top row first whatever the image's row order.
class LibPNGExporter : public quarn::graphics::ImageExporter
{
public:
    const char* extension(unsigned) const override { return "png"; }
    // Exception for block-compressed images; ContentException when libpng fails.
    bool exportStream(std::ostream& stream, quarn::graphics::Image& image) override;
};

} // namespace quarn::libpng
