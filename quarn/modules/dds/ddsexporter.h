#pragma once

#include "quarn/graphics/imageexporter.h"

namespace quarn::dds {

// Writes images as DDS files with all their mip levels, faces and slices,
// top row first.
class DDSExporter : public quarn::graphics::ImageExporter
{
public:
    const char* extension(unsigned) const override { return "dds"; }
    // Exception "Unsupported compression type!" for block formats DDS has no
    // code for.
    bool exportStream(std::ostream& stream, quarn::graphics::Image& image) override;
};

} // namespace quarn::dds
