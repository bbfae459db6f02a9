/*
 * Writes a GIF into a string with giflib, from a list of images and an optional global palette.
 * writeGif opens the encoder on the string, puts the screen, then each image's control block,
 * descriptor and rows, and closes it. A failed step clears ok, which skips the later puts but not
 * the frees, and ends in an exception.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gif_lib.h>

namespace quarn::test {

// One image of a GIF written by giflib.
struct GifImage
{
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> pixels;       // width x height indices
    std::vector<GifColorType> localColors;  // empty: none
    int delay = -1;                         // hundredths; -1: no graphic control
    // -1 means none, which is also giflib's own value for no transparent colour, so it can be
    // passed on as it stands.
    int transparentIndex = -1;
    bool interlaced = false;
};

namespace giffixtures {

// giflib takes a returned count other than length as a failed write.
inline int appendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), std::size_t(length));
    return length;
}

// giflib accepts only powers of two as colour counts, so the palette is padded with black: 5
// colours become 8, and 1 becomes 2.
inline ColorMapObject* makeMap(std::vector<GifColorType> colors)
{
    std::size_t size = 2;
    while (size < colors.size())
        size *= 2;
    colors.resize(size, GifColorType{0, 0, 0});
    return GifMakeMapObject(int(size), colors.data());
}

} // namespace giffixtures

inline std::string writeGif(int width, int height, const std::vector<GifColorType>& globalColors,
                            const std::vector<GifImage>& images)
{
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, giffixtures::appendBytes, &error);
    if (!gif)
        throw std::runtime_error("fixture GIF not opened");
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = globalColors.empty() ? nullptr : giffixtures::makeMap(globalColors);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, global) == GIF_OK;
    for (const GifImage& image : images) {
        if (image.delay >= 0 || image.transparentIndex >= 0) {
            GraphicsControlBlock control{};
            control.DelayTime = image.delay < 0 ? 0 : image.delay;
            control.TransparentColor = image.transparentIndex;
            GifByteType bytes[4];
            const std::size_t size = EGifGCBToExtension(&control, bytes);
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(size), bytes) == GIF_OK;
        }
        ColorMapObject* local = image.localColors.empty() ? nullptr : giffixtures::makeMap(image.localColors);
        ok = ok && EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced,
                                    local) == GIF_OK;
        // A copy, because EGifPutLine masks the line in place. Rows go out in the order of pixels,
        // also for interlaced images, so those must list their rows in pass order.
        std::vector<GifPixelType> row(std::size_t(image.width));
        for (int y = 0; ok && y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x)
                row[std::size_t(x)] = image.pixels[std::size_t(y * image.width + x)];
            ok = EGifPutLine(gif, row.data(), image.width) == GIF_OK;
        }
        GifFreeMapObject(local);
    }
    // Closing stands before ok so that it runs even after a failure; it writes the trailer and
    // frees gif.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(global);
    if (!ok)
        throw std::runtime_error("fixture GIF not written");
    return out;
}

} // namespace quarn::test
