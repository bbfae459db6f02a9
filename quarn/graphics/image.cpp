/*
 * Implements a pixel buffer held in system memory. The constructors with arguments first run the
 * default one, then either create the buffer or pass their data to setContents. The format is
 * accepted as it is, and uploading is a plain copy under a write lock.
 */
#include "quarn/graphics/image.h"

#include <cstring>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/importer.h"
#include "quarn/io/ioexception.h"

namespace quarn::graphics {

Image::Image() : PixelBuffer(USAGE_DYNAMIC) {}

Image::Image(std::uint32_t width, std::uint32_t height, const PixelFormat& format) : Image()
{
    create(PixelBufferFormat(width, height, format), 0);
}

Image::Image(const void* data, std::uint32_t width, std::uint32_t height, const PixelFormat& format) : Image()
{
    setContents(data, PixelBufferFormat(width, height, format), nullptr, 0);
}

Image::Image(const void* data, const PixelBufferFormat& format, const Palette* palette) : Image()
{
    setContents(data, format, palette, 0);
}

ImageRefPtr Image::loadFromFile(const std::string& fileName)
{
    // Files outside the providers are read by their path, as every loader reads them.
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(fileName);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, fileName);
    // The reference pointer owns the image before the import starts, so an exception from the
    // importer does not leak it.
    ImageRefPtr image(new Image);
    quarn::assets::Importer::importFromAsset(asset.get(), image.get());
    return image;
}

PixelBufferFormat Image::createImpl(const PixelBufferFormat& format, std::uint32_t)
{
    return format;
}

void Image::uploadImpl(const void* data, std::uint32_t)
{
    if (getFormat().getByteSize() == 0)
        return;
    const WriteLock lock(*this, LOCK_WRITE);
    // data must hold at least getByteSize() bytes, since the copy length comes from the buffer's
    // own format.
    std::memcpy(lock.bytes(), data, getFormat().getByteSize());
}

} // namespace quarn::graphics
