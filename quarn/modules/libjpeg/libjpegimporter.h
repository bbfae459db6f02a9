#pragma once

#include "quarn/graphics/imageimporter.h"

namespace quarn::libjpeg {

// Reads JFIF JPEG files as RGB888, top row first.
class LibJPEGImporter : public quarn::graphics::ImageImporter
{
public:
    // "jpg", "jpeg", "jpe", then none.
    const char* extension(unsigned index) const override;
    const char* formatName() const override { return "JPEG"; }

    // False unless "JFIF" stands at offset 6 (Exif-only files are not
    // read); an Exception for grey or CMYK files; ContentException for data
    // the library cannot decode and for sizes above MAX_PIXELS. A file cut
    // short is completed by the library with a warning in the log.
    bool importStream(std::istream& stream, quarn::graphics::Image& image) override;
};

} // namespace quarn::libjpeg
