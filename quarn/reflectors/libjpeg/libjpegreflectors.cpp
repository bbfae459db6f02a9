/*
 * Registers the JPEG importer as an ImageImporter that reflection can create without arguments,
 * handing no type back.
 */
#include "quarn/reflectors/libjpeg/libjpegreflectors.h"

#include "quarn/modules/libjpeg/libjpegimporter.h"
#include "quarn/reflect/reflector.h"

namespace quarn::libjpegreflectors {

void reflectLibJPEGImporter()
{
    quarn::reflect::Reflector<quarn::libjpeg::LibJPEGImporter>("quarn::libjpeg::LibJPEGImporter")
        .base<quarn::graphics::ImageImporter>()
        .constructor<>();
}

} // namespace quarn::libjpegreflectors
