/*
 * Registers the LDraw importer by its qualified name as a default-constructible SceneImporter and
 * returns its Type, as a step of reflectImport.
 */
#include "quarn/modules/import/ldrawimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/import/importreflectors.h"

namespace quarn::importreflectors {

quarn::reflect::Type* reflectLDrawImporter()
{
    return quarn::reflect::Reflector<quarn::import::LDrawImporter>("quarn::import::LDrawImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

} // namespace quarn::importreflectors
