#pragma once

#include "quarn/graphics/imageexporter.h"

namespace quarn::graphics {

// Writes images as TGA: palette images with a 24-bit colour map, single
// channel images as grayscale, the rest as 16-, 24- or 32-bit true colour.
class TGAExporter : public ImageExporter
{
public:
    const char* extension(unsigned) const override { return "tga"; }
    bool exportStream(std::ostream& stream, Image& image) override;
};

} // namespace quarn::graphics
