#pragma once

#include "quarn/assets/genericimporter.h"
#include "quarn/core/identifier.h"
#include "quarn/graphics/image.h"

namespace quarn::graphics {

// Base of the image file readers: fills an Image.
class ImageImporter : public quarn::assets::GenericImporter<Image, quarn::core::Identifier::encodeName("image")>
{
};

} // namespace quarn::graphics
