#pragma once

#include <string>

#include "quarn/core/refptr.h"
#include "quarn/graphics/pixelbuffer.h"

namespace quarn::graphics {

// The pixel buffer in system memory: importers fill it, filters work on it,
// exporters write it. It never adapts a format.
class Image : public PixelBuffer
{
public:
    Image();
    Image(std::uint32_t width, std::uint32_t height, const PixelFormat& format);
    Image(const void* data, std::uint32_t width, std::uint32_t height, const PixelFormat& format);
    Image(const void* data, const PixelBufferFormat& format, const Palette* palette);

    // Through the asset manager and the importers of the file's extension;
    // FileNotFoundException when the file cannot be opened.
    static quarn::core::RefPtr<Image> loadFromFile(const std::string& fileName);

    void bind(int) override {}
    void unbind() override {}

protected:
    PixelBufferFormat createImpl(const PixelBufferFormat& format, std::uint32_t flags) override;
    void destroyImpl() override {}
    void uploadImpl(const void* data, std::uint32_t mipCount) override;
};

using ImageRefPtr = quarn::core::RefPtr<Image>;

} // namespace quarn::graphics
