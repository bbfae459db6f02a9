/*
 * Runs a filter from one pixel buffer into another, or in place through a temporary image.
 * setupFormats decides whether there is work, in which pixel format it runs and what the target
 * looks like; filterImpl then works on the locked bytes.
 */
#include "quarn/graphics/imagefilter.h"

#include "quarn/graphics/image.h"

namespace quarn::graphics {

void ImageFilter::apply(PixelBuffer& buffer)
{
    PixelFormat pixelFormat = buffer.getPixelFormat();
    PixelBufferFormat target;
    if (!setupFormats(buffer.getFormat(), pixelFormat, target))
        return;
    ImageRefPtr result(new Image);
    filterInto(buffer, *result);
    buffer.copyFrom(*result);
}

void ImageFilter::filterInto(const PixelBuffer& source, PixelBuffer& target)
{
    // apply calls back with a fresh image as the target, so this branch is not taken a second
    // time.
    if (&source == &target) {
        apply(target);
        return;
    }
    PixelFormat pixelFormat = source.getPixelFormat();
    PixelBufferFormat targetFormat;
    if (!setupFormats(source.getFormat(), pixelFormat, targetFormat)) {
        target.copyFrom(source);
        return;
    }
    const PixelBuffer* input = &source;
    ImageRefPtr converted;
    if (pixelFormat != source.getPixelFormat()) {
        // The source is const, so the conversion works on a copy, which converted keeps alive
        // until the filter is done.
        converted = new Image;
        converted->copyFrom(source, 0);
        converted->setPixelFormat(pixelFormat);
        input = converted.get();
    }
    target.create(targetFormat, 0);
    target.setPalette(input->getPalette());
    const PixelBuffer::ReadLock in(*input);
    const PixelBuffer::WriteLock out(target, PixelBuffer::LOCK_WRITE);
    filterImpl(in.bytes(), input->getFormat(), out.bytes(), target.getFormat());
}

} // namespace quarn::graphics
