/*
 * Registers the font importer, as a kind of asset importer, and the font type with its loading
 * method, built-in font and read-only image.
 */
#include "quarn/graphics/font.h"
#include "quarn/graphics/fontimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/graphics/texturereflectors.h"

namespace quarn::graphicsreflectors {

using namespace quarn::graphics;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectFont()
{
    Reflector<FontImporter>("quarn::graphics::FontImporter").base<quarn::assets::Importer>();
    // The annotation finds loadFromFile by its string, so the name given to method and the one in
    // paths must change together.
    return Reflector<Font>("quarn::graphics::Font")
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .method("loadFromFile", &Font::loadFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile"}))
        .method("courierFont", &Font::courierFont)
        .property("image", &Font::getImage)
        .refPtr()
        .type();
}

} // namespace quarn::graphicsreflectors
