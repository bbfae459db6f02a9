/*
 * Registers the B3D importer by its qualified name as a default-constructible SceneImporter and
 * returns its Type; reflectImport calls this last.
 */
#include "quarn/modules/import/b3dimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/import/importreflectors.h"

namespace quarn::importreflectors {

quarn::reflect::Type* reflectB3DImporter()
{
    return quarn::reflect::Reflector<quarn::import::B3DImporter>("quarn::import::B3DImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

} // namespace quarn::importreflectors
