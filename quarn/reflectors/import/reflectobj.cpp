/*
 * Registers the OBJ importer as a default-constructible SceneImporter, not as a MeshImporter, and
 * returns its Type for callers that want it.
 */
#include "quarn/modules/import/objimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/import/importreflectors.h"

namespace quarn::importreflectors {

quarn::reflect::Type* reflectOBJImporter()
{
    using quarn::import::OBJImporter;
    return quarn::reflect::Reflector<OBJImporter>("quarn::import::OBJImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

} // namespace quarn::importreflectors
