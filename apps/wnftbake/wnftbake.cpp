// Bakes a TrueType font into the engine's bitmap font format:
//   wnftbake font.ttf size out.wnft
// The glyphs come from the TrueType importer; each character's rectangle is
// its box in the baked image and its width the rounded pen advance.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/font.h"
#include "quarn/modules/truetype/truetypefontimporter.h"

namespace {

// Low byte first, whatever the host's byte order: 300 is written as 44, then 1. Bits above the
// sixteenth are dropped.
void put16(std::ostream& out, unsigned value)
{
    out.put(char(value & 0xFF));
    out.put(char((value >> 8) & 0xFF));
}

// Turns a texture coordinate from 0 to 1 into the nearest pixel: 0.25 of a width of 256 is 64.
unsigned pixels(float coordinate, std::uint32_t size)
{
    return unsigned(std::lround(double(coordinate) * size));
}

// Writes a header, then the advances, the rectangles and the image's pixels, with no offsets or
// padding between them, so a reader has to take them in this order.
void writeWnft(std::ostream& out, const quarn::graphics::Font& font)
{
    const quarn::graphics::Image& image = font.getImage();
    const std::uint32_t width = image.getWidth();
    const std::uint32_t height = image.getHeight();
    const auto& glyphs = font.getGlyphs();
    const unsigned first = unsigned(font.getFirstChar());
    const unsigned end = unsigned(font.getLastChar());
    out.write("wnft", 4);
    out.put(char(first));
    out.put(char(end));
    put16(out, font.getLineHeight());
    put16(out, width);
    put16(out, height);
    // The end character is exclusive: first 32 and end 35 give three entries, with glyph index c -
    // first running from 0 to 2.
    for (unsigned c = first; c < end; ++c)
        put16(out, unsigned(std::lround(glyphs[c - first].advance)));
    for (unsigned c = first; c < end; ++c) {
        const quarn::graphics::Glyph& glyph = glyphs[c - first];
        put16(out, pixels(glyph.s0, width));
        // The vertical coordinate is flipped before scaling: t0 = 0.75 in an image 128 high is
        // written as 32.
        put16(out, pixels(1.0f - glyph.t0, height));
        put16(out, pixels(glyph.s1, width));
        put16(out, pixels(1.0f - glyph.t1, height));
    }
    const quarn::graphics::Image::ReadLock lock(image);
    // Takes the fourth byte of each four-byte pixel, so pixel 2 comes from byte 11 and the file
    // holds one byte a pixel.
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
        out.put(char(lock.bytes()[4 * i + 3]));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: wnftbake font.ttf size out.wnft\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << "wnftbake: cannot open " << argv[1] << "\n";
            return 1;
        }
        // A size that is no number makes stoi throw, which ends in the handler below with exit
        // code 1.
        quarn::graphics::FontRefPtr font(new quarn::graphics::Font(std::stoi(argv[2])));
        quarn::truetype::TrueTypeFontImporter importer;
        if (!importer.importStream(in, *font)) {
            std::cerr << "wnftbake: " << argv[1] << " is no TrueType font\n";
            return 1;
        }
        std::ofstream out(argv[3], std::ios::binary);
        writeWnft(out, *font);
        // Also catches an output file that could not be opened: the stream is then already failed
        // and the writes before this did nothing.
        if (!out.flush()) {
            std::cerr << "wnftbake: cannot write " << argv[3] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "wnftbake: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
