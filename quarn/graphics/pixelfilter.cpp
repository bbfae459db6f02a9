/*
 * Runs a filter subclass over a whole pixel buffer, settling the working format before any pixels
 * are touched. Both public entry points ask setupPixelFormat first; in-place filtering goes
 * through a temporary image and back, so filterImpl is handed separate source and target buffers.
 */
#include "quarn/graphics/pixelfilter.h"

#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformatexception.h"

namespace quarn::graphics {

bool PixelFilter::setupPixelFormat(PixelFormat& format)
{
    if (!format.isValid())
        QUARN_THROW(InvalidPixelFormatException, format);
    if (format.hasCompressedType())
        QUARN_THROW(UnsupportedPixelFormatException, format);
    return true;
}

void PixelFilter::apply(PixelBuffer& buffer)
{
    PixelFormat pixelFormat = buffer.getPixelFormat();
    if (!setupPixelFormat(pixelFormat))
        return;
    ImageRefPtr result(new Image);
    filterInto(buffer, *result);
    buffer.copyFrom(*result);
}

void PixelFilter::filterInto(const PixelBuffer& source, PixelBuffer& target)
{
    // Ends after one round, since apply comes back with a fresh image as target.
    if (&source == &target) {
        apply(target);
        return;
    }
    PixelFormat pixelFormat = source.getPixelFormat();
    if (!setupPixelFormat(pixelFormat)) {
        target.copyFrom(source);
        return;
    }
    const PixelBuffer* input = &source;
    ImageRefPtr converted;
    // A subclass may have changed the format, so the source is converted in a copy and stays
    // untouched.
    if (pixelFormat != source.getPixelFormat()) {
        converted = new Image;
        converted->copyFrom(source, 0);
        converted->setPixelFormat(pixelFormat);
        input = converted.get();
    }
    const PixelBufferFormat format = PixelBufferFormat::adoptLayout(pixelFormat, input->getFormat());
    target.create(format, 0);
    target.setPalette(input->getPalette());
    const PixelBuffer::ReadLock in(*input);
    const PixelBuffer::WriteLock out(target, PixelBuffer::LOCK_WRITE);
    filterImpl(in.bytes(), out.bytes(), target.getFormat());
}

} // namespace quarn::graphics
