/*
 * Computes a normal map from an image's heights and stores it in the texture. The heights are
 * first reduced to one byte per pixel, then each inner pixel gets a normal from the height
 * differences between its neighbours. The result is built in a temporary image and copied into the
 * texture at the end, so a failure before that copy leaves the texture as it was.
 */
#include "quarn/graphics/bumpmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/io/ioexception.h"

namespace quarn::graphics {

namespace {

// The 8-bit heights of the image, row by row.
std::vector<std::uint8_t> readHeights(const PixelBuffer& image)
{
    ImageRefPtr gray(new Image);
    image.toGrayscale(*gray);
    const std::uint32_t width = gray->getWidth();
    const std::uint32_t height = gray->getHeight();
    std::vector<std::uint8_t> heights(std::size_t(width) * height);
    // One-byte pixels can be copied by whole rows, stepping by rowBytes because a row may be
    // longer than its pixels. Other formats go pixel by pixel and use the first component.
    if (gray->getPixelFormat() == PixelFormat::GRAYSCALE) {
        const PixelBuffer::ReadLock lock(*gray);
        const std::uint32_t rowBytes = gray->getFormat().getRowBytes();
        for (std::uint32_t y = 0; y < height; ++y)
            std::copy_n(lock.bytes() + std::size_t(y) * rowBytes, width, heights.begin() + std::size_t(y) * width);
    } else {
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                heights[std::size_t(y) * width + x] = gray->getPixel(x, y)[0];
    }
    return heights;
}

// Maps -1 to 0, 0 to 127 and 1 to 255; the cast truncates 127.5, which matches the 127 of the flat
// border normal.
std::uint8_t toByte(float value) { return static_cast<std::uint8_t>((value + 1.0f) * 127.5f); }

} // namespace

void BumpMap::loadHeightMap(const PixelBuffer& heightImage)
{
    const std::uint32_t width = heightImage.getWidth();
    const std::uint32_t height = heightImage.getHeight();
    // Three by three is the smallest size with an inner pixel.
    if (width < 3 || height < 3)
        QUARN_THROW(quarn::core::Exception, "Invalid heightmap!");
    const std::vector<std::uint8_t> heights = readHeights(heightImage);
    auto at = [&](std::uint32_t x, std::uint32_t y) { return float(heights[std::size_t(y) * width + x]); };

    ImageRefPtr normals(new Image);
    normals->create(PixelBufferFormat::adoptLayout(PixelFormat::RGB888, heightImage.getFormat()), 0);
    // The border has no neighbours on one side; it gets the flat normal.
    normals->fill(Color(127.0f / 255.0f, 127.0f / 255.0f, 1.0f));
    {
        // The enclosing block releases this lock before copyFrom uses the image.
        const PixelBuffer::WriteLock lock(*normals, quarn::core::BufferBase::LOCK_READ_WRITE);
        const std::uint32_t rowBytes = normals->getFormat().getRowBytes();
        for (std::uint32_t y = 1; y + 1 < height; ++y) {
            // The 3 skips the border pixel at the left, one RGB888 pixel wide.
            std::uint8_t* pixel = lock.bytes() + std::size_t(y) * rowBytes + 3;
            for (std::uint32_t x = 1; x + 1 < width; ++x, pixel += 3) {
                // A height difference of 100 across the two neighbours gives a slope of 1. With dx
                // = 1 and dy = 0, s is about 0.707 and the pixel becomes 37, 127, 217.
                const float dx = (at(x + 1, y) - at(x - 1, y)) * 0.01f;
                const float dy = (at(x, y + 1) - at(x, y - 1)) * 0.01f;
                const float s = 1.0f / std::sqrt(dx * dx + dy * dy + 1.0f);
                pixel[0] = toByte(-dx * s);
                pixel[1] = toByte(-dy * s);
                pixel[2] = toByte(s);
            }
        }
    }
    copyFrom(*normals, 0);
}

void BumpMap::loadHeightMapFromFile(const std::string& fileName)
{
    try {
        ImageRefPtr image = Image::loadFromFile(fileName);
        loadHeightMap(*image);
    } catch (quarn::io::IOException& error) {
        // The bare throw below passes on the same exception object, so its type survives; the
        // other handler turns errors such as a too small image into an IOException.
        error.setFileName(fileName);
        throw;
    } catch (const quarn::core::Exception& error) {
        QUARN_THROW(quarn::io::IOException, error.what(), fileName);
    }
}

} // namespace quarn::graphics
