#pragma once

#include "quarn/assets/exporter.h"
#include "quarn/graphics/image.h"

namespace quarn::graphics {

// Base of the image file writers: objects that are no Image are not written.
class ImageExporter : public quarn::assets::GenericExporter<Image>
{
};

} // namespace quarn::graphics
