/*
 * Registers three importers, each default-constructible under its qualified name. reflectLightWave
 * runs the three functions in order and drops their Types, so that reflectImport needs a single
 * call for the group.
 */
#include "quarn/modules/import/lwoimporter.h"
#include "quarn/modules/import/lwsimporter.h"
#include "quarn/modules/import/meshsceneimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/import/importreflectors.h"

namespace quarn::importreflectors {

quarn::reflect::Type* reflectLWOImporter()
{
    // The base here is MeshImporter, while the other two importers of the group are
    // SceneImporters, so a search by base class finds them apart.
    return quarn::reflect::Reflector<quarn::import::LWOImporter>("quarn::import::LWOImporter")
        .base<quarn::objects::MeshImporter>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectLWSImporter()
{
    return quarn::reflect::Reflector<quarn::import::LWSImporter>("quarn::import::LWSImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectMeshSceneImporter()
{
    return quarn::reflect::Reflector<quarn::import::MeshSceneImporter>("quarn::import::MeshSceneImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

void reflectLightWave()
{
    reflectLWOImporter();
    reflectLWSImporter();
    reflectMeshSceneImporter();
}

} // namespace quarn::importreflectors
