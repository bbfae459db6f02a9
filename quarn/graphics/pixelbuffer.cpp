/*
 * Loads, converts and samples pixel data independently of where it is stored. setContents() is the
 * central path: create() gets storage from the back end through createImpl(), the data is adapted
 * in a temporary Image if the resulting format differs, and uploadWhole() passes it to
 * uploadImpl(). Copying and format conversion end in the same path. Pixel reads and writes go
 * through locks of the whole store, and PixelIterator walks the pixels under one lock.
 */
#include "quarn/graphics/pixelbuffer.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/filters/flipfilter.h"
#include "quarn/graphics/filters/mipmapgenerator.h"
#include "quarn/graphics/filters/premultiplyalphafilter.h"
#include "quarn/graphics/filters/scaleimagefilter.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformatconverter.h"
#include "quarn/graphics/pixelformatexception.h"

namespace quarn::graphics {

namespace {

// Formats narrower than a byte have no pixel to step over; only the block
// compressed ones, which are walked by blocks, may have them.
void checkSteppable(const PixelFormat& format)
{
    if (format.getBytesPerPixel() == 0 && !format.isCompressed())
        QUARN_THROW(UnsupportedPixelFormatException, format);
}

// The four weights are expected to add up to 1, which keeps the result within a byte. Halves round
// up: weights 0.5 and 0.5 on 10 and 21 give 15.5, stored as 16.
std::uint8_t lerpByte(float w00, float w10, float w01, float w11, std::uint8_t p00, std::uint8_t p10,
                      std::uint8_t p01, std::uint8_t p11)
{
    return std::uint8_t(std::lround(w00 * p00 + w10 * p10 + w01 * p01 + w11 * p11));
}

} // namespace

PixelBuffer::PixelBuffer(Usage usage) : DisplayBuffer(usage, 1) {}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : RefCounted(other), DisplayBuffer(other), m_format(other.m_format), m_palette(other.m_palette),
      m_flags(other.m_flags)
{
}

PixelBuffer::~PixelBuffer() = default;

// Locking changes the buffer's lock state, hence the cast away from const. Every call needs a
// matching unlockReading(); ReadLock pairs the two even when an exception passes through.
const std::uint8_t* PixelBuffer::lockForReading() const
{
    auto* self = const_cast<PixelBuffer*>(this);
    return static_cast<const std::uint8_t*>(self->lock(LOCK_READ, 0, getCount()));
}

void PixelBuffer::unlockReading() const
{
    const_cast<PixelBuffer*>(this)->unlock();
}

void PixelBuffer::setPalette(const Palette& palette)
{
    // The caller may pass the buffer's own palette, obtained from getPalette(); copying it onto
    // itself is skipped.
    if (&palette != &m_palette)
        m_palette.copy(palette);
}

// Leaves the contents alone if layout, mip count and flags already match; otherwise the old
// storage and its pixels are lost. The comparison uses m_format, which holds what the back end
// gave last time and not what was asked for then.
void PixelBuffer::create(const PixelBufferFormat& requested, std::uint32_t flags)
{
    checkSteppable(requested);
    if (created()) {
        if (PixelBufferFormat::sameLayout(m_format, requested) && flags == m_flags &&
            m_format.getMipCount() == requested.getMipCount())
            return;
        destroyContents();
    }
    const PixelBufferFormat actual = createImpl(requested, flags);
    // The back end may have answered with a different format, so that one has to pass the check as
    // well.
    checkSteppable(actual);
    if (!PixelBufferFormat::sameLayout(requested, actual))
        QUARN_LOG(LOG_INFO) << "Creating pixel buffer with adapted format: " << requested.toString() << " -> "
                            << actual.toString() << std::endl;
    const bool unchanged = PixelBufferFormat::sameLayout(m_format, actual) &&
                           m_format.getByteSize() == actual.getByteSize() &&
                           m_format.isFlipped() == actual.isFlipped();
    if (!unchanged) {
        m_format = actual;
        // The store is emptied before the element size changes and is then sized anew. A format
        // with 0 bytes per pixel gets elements of one byte, so getCount() still spans the whole
        // store for the locks.
        setSizeInBytes(0);
        setElementSize(actual.getBytesPerPixel() ? actual.getBytesPerPixel() : 1);
        setSizeInBytes(actual.getByteSize());
    }
    m_flags = flags;
    // The qualified call stays with DisplayBuffer's own compile() even if a back end overrides it.
    DisplayBuffer::compile(nullptr);
}

void PixelBuffer::create(std::uint32_t width, std::uint32_t height, const PixelFormat& format)
{
    create(PixelBufferFormat(width, height, format), 0);
}

void PixelBuffer::destroyContents()
{
    // Runs while m_format still describes the storage being given up. Resetting the format
    // afterwards is what makes created() false. The palette is kept.
    destroyImpl();
    m_format = PixelBufferFormat();
    setSizeInBytes(0);
    setElementSize(1);
    m_flags = 0;
}

// The data must not point into this buffer's own store, because create() may release it before it
// is read.
void PixelBuffer::setContents(const void* data, const PixelBufferFormat& source, const Palette* palette,
                              std::uint32_t flags)
{
    create(source, flags);
    const PixelBufferFormat& target = m_format;
    // create() was asked for the source's own format, so a difference means that the back end
    // adapted it or that an existing buffer with another orientation was kept. Premultiplying
    // needs the detour through an Image even when the formats agree.
    bool convert = (flags & FLAG_PREMULTIPLY_ALPHA) || source.isFlipped() != target.isFlipped() ||
                   !PixelBufferFormat::sameLayout(source, target) || source.getMipCount() != target.getMipCount();
    // A single face loads into a cube map as it is.
    if (target.isCubeMap()) {
        const PixelBufferFormat face(target.getWidth(), target.getHeight(), target.getPixelFormat());
        if (PixelBufferFormat::sameLayout(source, face) && source.getByteSize() == face.getByteSize() &&
            source.isFlipped() == face.isFlipped())
            convert = false;
    }
    if (!convert) {
        // The palette is in place before uploadImpl() runs. It is stored only if the buffer's
        // format has a palette channel; otherwise the buffer keeps the one it had.
        if (palette && target.hasChannelContent(Channel::PALETTE))
            setPalette(*palette);
        uploadWhole(data, source.getByteSize(), source.getMipCount());
        return;
    }

    // The image carries the source palette, so indexed pixels can be resolved during the format
    // conversion.
    quarn::core::RefPtr<Image> image(new Image(data, source, palette));
    if (source.getPixelFormat() != target.getPixelFormat()) {
        QUARN_LOG(LOG_WARNING) << "Automatic conversion of pixel format " << source.getPixelFormat().toString()
                               << " to " << target.getPixelFormat().toString() << std::endl;
        // Throws UnsupportedPixelFormatException when the back end's format is a palette format
        // other than the source's, or when no converter handles the pair.
        image->setPixelFormat(target);
    }
    if (source.getWidth() != target.getWidth() || source.getHeight() != target.getHeight()) {
        QUARN_LOG(LOG_WARNING) << "Automatic rescaling of texture from " << source.getWidth() << "x"
                               << source.getHeight() << " to " << target.getWidth() << "x" << target.getHeight()
                               << std::endl;
        image->scale(target.getWidth(), target.getHeight());
    }
    if (source.isFlipped() != target.isFlipped()) {
        QUARN_LOG(LOG_TRACE) << "Flipping texture vertically" << std::endl;
        filters::FlipFilter flip(true);
        flip.apply(*image);
    }
    // Comes before the mip levels are generated, so that the smaller levels are averaged from
    // premultiplied colours.
    if (flags & FLAG_PREMULTIPLY_ALPHA) {
        filters::PremultiplyAlphaFilter premultiply;
        premultiply.apply(*image);
    }
    // Levels are generated only when the image has too few. Surplus levels are passed on as they
    // are, together with the image's own mip count.
    if (image->getFormat().getMipCount() < target.getMipCount()) {
        filters::MipmapGenerator generator(-1);
        generator.apply(*image);
        // Levels of a format without a byte per channel are averaged in
        // RGBA8888; the buffer takes its own format, not those bytes.
        if (image->getPixelFormat() != target.getPixelFormat())
            image->setPixelFormat(target);
    }
    if (palette && target.hasChannelContent(Channel::PALETTE))
        setPalette(*palette);
    // Declared after the image, so the lock ends before the reference to the image is dropped.
    const ReadLock lock(*image);
    uploadWhole(lock.bytes(), image->getFormat().getByteSize(), image->getFormat().getMipCount());
}

void PixelBuffer::uploadWhole(const void* data, std::uint32_t size, std::uint32_t mipCount)
{
    // Back ends read the buffer's whole byte size; data that holds less (one
    // face for a cube map) is padded, never read beyond its end.
    if (size >= m_format.getByteSize()) {
        uploadImpl(data, mipCount);
        return;
    }
    // For a one-level 64x64 cube map with 4 bytes per pixel, a face brings 16384 of 98304 bytes.
    // It lands at the start and the other 81920 bytes are zero.
    std::vector<std::uint8_t> padded(m_format.getByteSize(), 0);
    std::memcpy(padded.data(), data, size);
    uploadImpl(padded.data(), mipCount);
}

// Keeps the flags of the last create(), so a buffer set to premultiply does so for the new pixels
// too.
void PixelBuffer::createFromPixels(const PixelFormat& format, std::uint32_t width, std::uint32_t height,
                                   const void* data, const Palette* palette)
{
    setContents(data, PixelBufferFormat(width, height, format), palette, m_flags);
}

void PixelBuffer::copyFrom(const PixelBuffer& other)
{
    copyFrom(other, m_flags);
}

void PixelBuffer::copyFrom(const PixelBuffer& other, std::uint32_t flags)
{
    // Copying from itself would let create() release the very bytes being read.
    if (&other == this)
        return;
    const ReadLock lock(other);
    // Passed along whatever the format is; setContents() decides whether this buffer stores it.
    const Palette palette(other.m_palette);
    setContents(lock.bytes(), other.m_format, &palette, flags);
}

void PixelBuffer::setPixelFormat(const PixelFormat& format)
{
    if (format == m_format.getPixelFormat())
        return;
    if (format.hasChannelContent(Channel::PALETTE))
        QUARN_THROW(UnsupportedPixelFormatException,
                    std::string("Pixel format conversion with target palette not supported!"));
    PixelFormatConverterRefPtr converter = PixelFormatConverter::findBestConverter(m_format, format);
    if (!converter)
        QUARN_THROW(UnsupportedPixelFormatException, format);
    setPixelFormatImpl(format, *converter);
}

void PixelBuffer::setPixelFormatImpl(const PixelFormat& format, PixelFormatConverter& converter)
{
    // Back ends can override this method or call it directly, so it repeats the test made by
    // setPixelFormat().
    if (format == m_format.getPixelFormat())
        return;
    if (!converter.prepare(m_format, format))
        QUARN_THROW(UnsupportedPixelFormatException, format);
    const PixelBufferFormat converted = PixelBufferFormat::adoptLayout(format, m_format);
    checkSteppable(m_format);
    checkSteppable(format);
    const std::uint64_t pixels = getSizeInBytes() / m_format.getBytesPerPixel();
    std::vector<std::uint8_t> block(pixels * format.getBytesPerPixel());
    {
        // The inner scope ends the read lock before setContents(), which may release the store.
        // The converted pixels are in a block of their own by then.
        const ReadLock lock(*this);
        converter.convert(lock.bytes(), getSizeInBytes(), block.data(), &m_palette);
    }
    setContents(block.data(), converted, nullptr, m_flags);
}

void PixelBuffer::scale(std::uint32_t width, std::uint32_t height)
{
    filters::ScaleImageFilter filter(width, height);
    filter.apply(*this);
}

void PixelBuffer::adaptTo(const PixelBufferFormat& format)
{
    // Whichever of the two steps comes first works on the smaller image.
    if (format.getPixelCount() > m_format.getPixelCount()) {
        setPixelFormat(format);
        scale(format.getWidth(), format.getHeight());
    } else {
        // With equal pixel counts this branch runs as well. If the conversion then throws, the
        // buffer has already been scaled.
        scale(format.getWidth(), format.getHeight());
        setPixelFormat(format);
    }
}

void PixelBuffer::fill(const Color& color)
{
    if (!created())
        return;
    checkSteppable(m_format);
    // Components are expected in 0..1 and are rounded to the nearest byte: 0.5 gives 127.5, stored
    // as 128.
    const std::uint8_t rgba[4] = {std::uint8_t(std::lround(color.r * 255.0f)),
                                  std::uint8_t(std::lround(color.g * 255.0f)),
                                  std::uint8_t(std::lround(color.b * 255.0f)),
                                  std::uint8_t(std::lround(color.a * 255.0f))};
    std::uint8_t pixel[8] = {};
    PixelFormat::convertFromPixel(rgba, m_format, pixel);
    const std::uint32_t step = m_format.getBytesPerPixel();
    const WriteLock lock(*this, LOCK_READ_WRITE);
    std::uint8_t* bytes = lock.bytes();
    const std::uint32_t size = getSizeInBytes();
    for (std::uint32_t offset = 0; offset + step <= size; offset += step)
        std::memcpy(bytes + offset, pixel, step);
}

// Clips the region to the buffer instead of failing. Rows are counted in storage order;
// isFlipped() is not consulted.
void PixelBuffer::writeRegionImpl(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                                  const void* data, std::uint32_t rowBytes)
{
    if (x >= m_format.getWidth() || y >= m_format.getHeight())
        return;
    // With a width of 64, x = 60 and 10 requested columns, 4 are written. The test above
    // guarantees x < width, so the subtraction cannot wrap around.
    width = std::min(width, m_format.getWidth() - x);
    height = std::min(height, m_format.getHeight() - y);
    if (width == 0 || height == 0)
        return;
    const std::size_t step = m_format.getBytesPerPixel();
    const auto* source = static_cast<const std::uint8_t*>(data);
    const WriteLock lock(*this, LOCK_READ_WRITE);
    std::uint8_t* bytes = lock.bytes();
    // The source advances by the caller's rowBytes even when columns were clipped, so each row
    // still starts at the right place in the data.
    for (std::uint32_t row = 0; row < height; ++row, source += rowBytes)
        std::memcpy(bytes + x * step + std::size_t(y + row) * m_format.getRowBytes(), source, width * step);
}

// Takes and releases a lock of the whole store for every pixel; for walking many pixels, pixels()
// holds a single lock.
PixelBuffer::Pixel PixelBuffer::getPixel(std::int64_t x, std::int64_t y) const
{
    if (x < 0 || y < 0 || x >= m_format.getWidth() || y >= m_format.getHeight() || m_format.getDepth() == 0 ||
        !created())
        return Pixel{0, 0, 0, 0};
    checkSteppable(m_format);
    Pixel rgba{};
    const ReadLock lock(*this);
    PixelFormat::convertToPixel(m_format,
                                lock.bytes() + std::size_t(y) * m_format.getRowBytes() +
                                    std::size_t(x) * m_format.getBytesPerPixel(),
                                rgba.data(), &m_palette);
    return rgba;
}

PixelBuffer::Pixel PixelBuffer::sampleBilinear(float x, float y) const
{
    const std::int64_t tx = std::int64_t(x);
    const std::int64_t ty = std::int64_t(y);
    if (tx < 0 || ty < 0 || tx >= std::int64_t(m_format.getWidth()) || ty >= std::int64_t(m_format.getHeight()) ||
        std::isnan(x) || std::isnan(y))
        return Pixel{0, 0, 0, 0};
    const float x0 = std::floor(x);
    const float y0 = std::floor(y);
    const float fx = x - x0;
    const float fy = y - y0;
    // The last column and row have no neighbour beyond the edge: they stand in for it.
    const std::int64_t ix = std::int64_t(x0);
    const std::int64_t iy = std::int64_t(y0);
    const std::int64_t ix1 = std::min<std::int64_t>(ix + 1, m_format.getWidth() - 1);
    const std::int64_t iy1 = std::min<std::int64_t>(iy + 1, m_format.getHeight() - 1);
    const Pixel p00 = getPixel(ix, iy);
    const Pixel p10 = getPixel(ix1, iy);
    const Pixel p01 = getPixel(ix, iy1);
    const Pixel p11 = getPixel(ix1, iy1);
    // Pixels sit at whole coordinates, so a whole x and y return that pixel unchanged. For x =
    // 2.25 and y = 5.5, fx is 0.25 and fy is 0.5, which gives w00 = w01 = 0.375 and w10 = w11 =
    // 0.125.
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    Pixel result{};
    for (int i = 0; i < 4; ++i)
        result[i] = lerpByte(w00, w10, w01, w11, p00[i], p10[i], p01[i], p11[i]);
    return result;
}

void PixelBuffer::toGrayscale(PixelBuffer& target) const
{
    // A buffer with a single luminance channel is copied directly, without any weighting.
    if (m_format.getChannelCount() == 1 && m_format.getChannel(0).m_content == Channel::LUMINANCE) {
        target.copyFrom(*this);
        return;
    }
    const std::uint32_t width = getWidth();
    const std::uint32_t height = getHeight();
    // All pixels are read into this array before the target is touched, so the target may be this
    // buffer itself. Only width times height pixels are read; further mip levels are not.
    std::vector<std::uint8_t> gray(std::size_t(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Pixel p = getPixel(x, y);
            // The weights of red, green and blue add up to 1, alpha is ignored and the cast drops
            // the fraction: 100, 10, 10 gives 36.91, stored as 36.
            gray[std::size_t(y) * width + x] = std::uint8_t(0.587f * p[1] + 0.114f * p[2] + 0.299f * p[0]);
        }
    quarn::core::RefPtr<Image> image(new Image(gray.data(), width, height, PixelFormat::GRAYSCALE));
    target.copyFrom(*image);
}

PixelIterator PixelBuffer::pixels(int mode)
{
    return PixelIterator(*this, mode);
}

// The comma expression runs the format check before the base class is constructed, so an
// unsuitable format throws before the iterator exists. The iterator keeps a pointer to the
// buffer's palette, so the buffer must outlive it.
PixelIterator::PixelIterator(PixelBuffer& buffer, int mode)
    : IteratorT(buffer, mode, 0, (checkSteppable(buffer.getPixelFormat()), buffer.getCount())),
      m_format(buffer.getPixelFormat()), m_palette(&buffer.getPalette())
{
    // Either converter may be null. That is reported on first use, so a format that can be read
    // but not written still works for reading.
    m_reader = PixelConverter::create(m_format, PixelFormat::RGBA8888);
    m_writer = PixelConverter::create(PixelFormat::RGBA8888, m_format);
}

PixelBuffer::Pixel PixelIterator::operator*() const
{
    if (!m_reader)
        QUARN_THROW(UnsupportedPixelFormatException, m_format);
    // Alpha starts at 255 so that a format without alpha reads as opaque.
    PixelBuffer::Pixel rgba{0, 0, 0, 255};
    m_reader->convertPixel(getPosition(), rgba.data(), m_palette);
    return rgba;
}

// The iterator must have been made with a mode that allows writing; pixels() locks for reading by
// default. No palette is passed, so colours are not matched to palette entries here.
void PixelIterator::set(const PixelBuffer::Pixel& rgba) const
{
    if (!m_writer)
        QUARN_THROW(UnsupportedPixelFormatException, m_format);
    m_writer->convertPixel(rgba.data(), getPosition(), nullptr);
}

} // namespace quarn::graphics
