#pragma once

#include <cstdint>

#include "quarn/assets/genericimporter.h"
#include "quarn/core/identifier.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelbufferresource.h"

namespace quarn::graphics {

// Base of the image file readers: fills an Image.
class ImageImporter : public quarn::assets::GenericImporter<Image, quarn::core::Identifier::encodeName("image")>
{
public:
    // A few header bytes can claim any size: readers refuse images of more
    // pixels (4096 x 4096) as damaged rather than allocate gigabytes.
    static constexpr std::uint64_t MAX_PIXELS = std::uint64_t(1) << 24;

protected:
    // An imported image is held by the resource kind of pixel buffers, so
    // that whoever looks through loaded resources finds it as one.
    quarn::assets::ResourceRefPtr wrapImpl(const ImageRefPtr& image) override
    {
        return quarn::assets::ResourceRefPtr(new PixelBufferResource(image.get()));
    }
};

} // namespace quarn::graphics
