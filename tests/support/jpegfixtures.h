/*
 * Compresses 8-bit samples to a JPEG string through libjpeg's memory destination. An error inside
 * libjpeg ends the process, as the standard error manager does.
 */
#pragma once

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace quarn::test {

// A JPEG compressed by libjpeg from interleaved samples (3 per pixel for
// colour, 1 for grey). Without JFIF the file starts with an Exif segment.
inline std::string writeJpeg(const std::vector<std::uint8_t>& samples, unsigned width, unsigned height,
                             bool color, bool jfif = true, int quality = 95)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = color ? 3 : 1;
    info.in_color_space = color ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // Has to follow jpeg_set_defaults, which sets this flag itself from the colour space.
    info.write_JFIF_header = jfif ? TRUE : FALSE;
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!jfif) {
        // Markers must come after jpeg_start_compress and before the first scanline. The length
        // leaves out the literal's closing zero.
        static const char exif[] = "Exif\0\0MM\0*\0\0\0\x08\0\0";
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif), sizeof exif - 1);
    }
    const unsigned stride = width * (color ? 3 : 1);
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + std::size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size are final only after jpeg_finish_compress. libjpeg allocated the buffer but
    // leaves freeing it to the caller, hence the copy and the free.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace quarn::test
