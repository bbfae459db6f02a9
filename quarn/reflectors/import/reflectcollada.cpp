/*
 * Registers the Collada importer as a default-constructible SceneImporter and returns its Type.
 * The registered name includes the nested collada namespace, so lookups must include it too.
 */
#include "quarn/modules/import/collada/colladaimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/import/importreflectors.h"

namespace quarn::importreflectors {

quarn::reflect::Type* reflectColladaImporter()
{
    using quarn::import::collada::ColladaImporter;
    return quarn::reflect::Reflector<ColladaImporter>("quarn::import::collada::ColladaImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

} // namespace quarn::importreflectors
