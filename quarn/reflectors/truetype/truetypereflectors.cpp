/*
 * Registers the TrueType font importer as a FontImporter that reflection can create.
 */
#include "quarn/reflectors/truetype/truetypereflectors.h"

#include "quarn/modules/truetype/truetypefontimporter.h"
#include "quarn/reflect/reflector.h"

namespace quarn::truetypereflectors {

quarn::reflect::Type* reflectTrueTypeFontImporter()
{
    using quarn::truetype::TrueTypeFontImporter;
    // setImageFormat is described as a method, not a property, as no getter is paired with it.
    return quarn::reflect::Reflector<TrueTypeFontImporter>("quarn::truetype::TrueTypeFontImporter")
        .base<quarn::graphics::FontImporter>()
        .constructor<>()
        .method("setImageFormat", &TrueTypeFontImporter::setImageFormat)
        .type();
}

} // namespace quarn::truetypereflectors
