/*
 * Holds an RGBA picture in memory, row by row from the top, and offers simple drawing steps and
 * two export formats. Gradient, rectangle, frame, stripes and soft disc replace pixels outright,
 * alpha included, while paste blends another picture over what is there, so the order of calls
 * decides the result. Saving leaves the pixels unchanged: PNG goes through libpng, DDS is written
 * byte by byte as uncompressed 32-bit data. Both throw when the file can't be opened.
 */
#include "apps/assetgen/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <png.h>

namespace quarn::assetgen {

namespace {

// The difference is taken as int, so it may be negative: mix(200, 100, 0.25) gives 175. With t in
// [0, 1] the result stays between a and b.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t)
{
    return std::uint8_t(std::lround(a + (b - a) * t));
}

// Lets unique_ptr close the file on every exit, exceptions included. It isn't called for a null
// pointer, so a failed fopen is harmless.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, FileCloser> openForWriting(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return file;
}

// Shifts out the lowest byte first, so the file is the same whatever the machine's byte order.
void putLittle32(std::FILE* file, std::uint32_t value)
{
    const unsigned char bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                    std::uint8_t(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

} // namespace

// The factors are widened before multiplying, so a large picture can't overflow int.
Picture::Picture(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * std::size_t(height), fill)
{
}

void Picture::gradient(Rgba top, Rgba bottom)
{
    for (int y = 0; y < m_height; ++y) {
        // The last row reaches t = 1 exactly; a picture of one row takes the top colour instead of
        // dividing by zero.
        const float t = m_height > 1 ? float(y) / float(m_height - 1) : 0.0f;
        const Rgba c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), mix(top.a, bottom.a, t)};
        for (int x = 0; x < m_width; ++x)
            at(x, y) = c;
    }
}

// The right and lower edges are exclusive, so x0 = 6, x1 = 58 fills 52 columns. Parts outside the
// picture are clipped, and an empty or reversed range draws nothing.
void Picture::rectangle(int x0, int y0, int x1, int y1, Rgba colour)
{
    for (int y = std::max(0, y0); y < std::min(m_height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(m_width, x1); ++x)
            at(x, y) = colour;
}

// The four bands overlap at the corners, which is harmless in a single colour. A thickness above
// half the size simply fills the picture, thanks to the clipping in rectangle.
void Picture::frame(int thickness, Rgba colour)
{
    rectangle(0, 0, m_width, thickness, colour);
    rectangle(0, m_height - thickness, m_width, m_height, colour);
    rectangle(0, 0, thickness, m_height, colour);
    rectangle(m_width - thickness, 0, m_width, m_height, colour);
}

// Only alpha falls off, linearly from the centre to the nearest edge; the colour stays constant.
// In a 24 by 24 picture with alpha 200, pixel (11, 17) lies 5.52 from the centre, so its alpha is
// 200 * (1 - 5.52 / 12), about 108. Pixels beyond the radius are overwritten too, with alpha 0.
void Picture::softDisc(Rgba colour)
{
    // Distances run between pixel centres, so an even size has its middle between two pixels.
    const float cx = (m_width - 1) * 0.5f;
    const float cy = (m_height - 1) * 0.5f;
    const float radius = std::min(m_width, m_height) * 0.5f;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const float d = std::hypot(x - cx, y - cy) / radius;
            const float fall = std::clamp(1.0f - d, 0.0f, 1.0f);
            at(x, y) = Rgba{colour.r, colour.g, colour.b, std::uint8_t(std::lround(colour.a * fall))};
        }
}

// A height below 1 counts as 1, which avoids a division by zero. Stripe a comes first, from the
// top row.
void Picture::stripes(int height, Rgba a, Rgba b)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            at(x, y) = (y / std::max(1, height)) % 2 == 0 ? a : b;
}

void Picture::paste(const Picture& other, int x, int y)
{
    for (int row = 0; row < other.m_height; ++row)
        for (int column = 0; column < other.m_width; ++column) {
            const int tx = x + column;
            const int ty = y + row;
            // Lets a picture hang over any edge; just the overlapping part is drawn.
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            const Rgba over = other.m_pixels[std::size_t(row) * std::size_t(other.m_width) + std::size_t(column)];
            Rgba& under = at(tx, ty);
            // Straight alpha over straight alpha: a clear ground takes the
            // colour as it is.
            const float oa = float(over.a) / 255.0f;
            // The lower layer counts only as far as the upper lets it through. Alpha 128 over an
            // opaque ground gives weights of about 0.502 and 0.498, so 200 over 100 becomes 150.
            const float ua = float(under.a) / 255.0f * (1.0f - oa);
            const float a = oa + ua;
            const auto channel = [&](std::uint8_t o, std::uint8_t u) {
                // Dividing by the joint alpha turns the weighted sum back into a straight colour.
                // Where both layers are clear there is nothing to divide by, and the channel
                // becomes 0.
                return a > 0.0f ? std::uint8_t(std::lround((float(o) * oa + float(u) * ua) / a)) : std::uint8_t(0);
            };
            under = Rgba{channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b),
                         std::uint8_t(std::lround(a * 255.0f))};
        }
}

void Picture::savePng(const std::string& path) const
{
    auto file = openForWriting(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng failed for " + path);
    }
    // libpng reports errors by jumping back here, so this must precede the writing calls. A jump
    // skips destructors, so create no objects that need one below this point; the file handle
    // above is still closed by the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed for " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(m_width), png_uint_32(m_height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are handed over in place, which relies on Rgba being four packed bytes in the order r,
    // g, b, a.
    for (int y = 0; y < m_height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&m_pixels[std::size_t(y) * std::size_t(m_width)]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void Picture::saveDds(const std::string& path) const
{
    auto file = openForWriting(path);
    std::FILE* out = file.get();
    std::fwrite("DDS ", 1, 4, out);
    // The size excludes the four-byte magic: 28 bytes up to mipmaps, 44 reserved, 32 of pixel
    // format and 20 for the rest make 124.
    putLittle32(out, 124);                                   // header size
    putLittle32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);        // caps, height, width, pitch, pixel format
    putLittle32(out, std::uint32_t(m_height));
    putLittle32(out, std::uint32_t(m_width));
    putLittle32(out, std::uint32_t(m_width) * 4);            // pitch
    putLittle32(out, 0);                                     // depth
    putLittle32(out, 0);                                     // mipmaps
    for (int i = 0; i < 11; ++i)
        putLittle32(out, 0);
    putLittle32(out, 32);                                    // pixel format size
    putLittle32(out, 0x1 | 0x40);                            // alpha pixels, RGB
    putLittle32(out, 0);                                     // no four-character code
    // Bits per pixel, then the red, green, blue and alpha masks.
    putLittle32(out, 32);
    putLittle32(out, 0x00ff0000);
    putLittle32(out, 0x0000ff00);
    putLittle32(out, 0x000000ff);
    putLittle32(out, 0xff000000);
    putLittle32(out, 0x1000);                                // texture
    for (int i = 0; i < 4; ++i)
        putLittle32(out, 0);
    for (const Rgba& p : m_pixels) {
        // Read as a little-endian number, this byte order puts blue lowest and alpha highest,
        // matching the masks above.
        const unsigned char bgra[4] = {p.b, p.g, p.r, p.a};
        std::fwrite(bgra, 1, 4, out);
    }
    // The error flag stays set once a write fails, so one check covers the unchecked writes above.
    if (std::ferror(out))
        throw std::runtime_error("cannot write " + path);
}

} // namespace quarn::assetgen
