#pragma once

#include "quarn/graphics/fontimporter.h"
#include "quarn/graphics/pixelbufferformat.h"

namespace quarn::truetype {

// Bakes the characters 32 to 255 of a TrueType font at the font's pixel
// size into one image, doubling the image until every glyph fits.
class TrueTypeFontImporter : public quarn::graphics::FontImporter
{
public:
    // Images never grow beyond this in either direction.
    static constexpr std::uint32_t MAX_IMAGE_SIZE = 4096;

    TrueTypeFontImporter();

    const char* extension(unsigned) const override { return "ttf"; }
    const char* formatName() const override { return "TrueType Font"; }

    // The size baking starts from; a grown size is kept for later imports.
    void setImageFormat(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    const quarn::graphics::PixelBufferFormat& getImageFormat() const { return m_imageFormat; }

    // False for data that are no usable TrueType font; "Font image too
    // small!" when the glyphs do not fit even the largest image.
    bool importStream(std::istream& stream, quarn::graphics::Font& font) override;

private:
    quarn::graphics::PixelBufferFormat m_imageFormat;
};

} // namespace quarn::truetype
