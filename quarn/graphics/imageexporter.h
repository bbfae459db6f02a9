#pragma once

#include "quarn/assets/exporter.h"
#include "quarn/core/refcounted.h"
#include "quarn/graphics/image.h"

namespace quarn::graphics {

// Base of the image file writers: objects that are no Image are not written.
// Counted, so that whoever keeps an exporter handed over by a script (a
// screenshot key) keeps it alive; exporters made on the stack are never
// counted and go with their scope as before.
class ImageExporter : public quarn::assets::GenericExporter<Image>, public quarn::core::RefCounted
{
};

using ImageExporterRefPtr = quarn::core::RefPtr<ImageExporter>;

} // namespace quarn::graphics
