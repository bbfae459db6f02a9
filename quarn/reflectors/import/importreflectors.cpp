#include "quarn/reflectors/import/importreflectors.h"

#include "quarn/modules/import/wrennetfontimporter.h"
#include "quarn/reflect/reflector.h"

namespace quarn::importreflectors {

quarn::reflect::Type* reflectWrennetFontImporter()
{
    return quarn::reflect::Reflector<quarn::import::WrennetFontImporter>("quarn::import::WrennetFontImporter")
        .base<quarn::graphics::FontImporter>()
        .constructor<>()
        .type();
}

void reflectImport()
{
    reflectWrennetFontImporter();
}

} // namespace quarn::importreflectors
