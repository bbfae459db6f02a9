#include "quarn/reflectors/libpng/libpngreflectors.h"

#include "quarn/modules/libpng/libpngexporter.h"
#include "quarn/modules/libpng/libpngimporter.h"
#include "quarn/reflect/reflector.h"

namespace quarn::libpngreflectors {

using namespace quarn::libpng;
using quarn::reflect::Reflector;

// Other importers take "png" too; libpng's decides such files wherever its
// type lands in the registry.
constexpr float LIBPNG_PRIORITY = 1.0f;

quarn::reflect::Type* reflectLibPNGImporter()
{
    return Reflector<LibPNGImporter>("quarn::libpng::LibPNGImporter")
        .base<quarn::graphics::ImageImporter>()
        .constructor<>()
        .priority(LIBPNG_PRIORITY)
        .type();
}

quarn::reflect::Type* reflectLibPNGExporter()
{
    return Reflector<LibPNGExporter>("quarn::libpng::LibPNGExporter")
        .base<quarn::graphics::ImageExporter>()
        .constructor<>()
        .type();
}

void reflectLibPNG()
{
    reflectLibPNGImporter();
    reflectLibPNGExporter();
}

} // namespace quarn::libpngreflectors
