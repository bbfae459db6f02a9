#include "quarn/reflectors/maya/mayareflectors.h"

#include "quarn/modules/maya/camerafovkeyframer.h"
#include "quarn/modules/maya/knownattribute.h"
#include "quarn/modules/maya/lambertmaterial.h"
#include "quarn/modules/maya/mayaimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::mayareflectors {

using quarn::reflect::Reflector;

quarn::reflect::Type* reflectMayaImporter()
{
    return Reflector<quarn::maya::MayaImporter>("quarn::maya::MayaImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectMayaMaterial()
{
    return Reflector<quarn::maya::MayaMaterial>("quarn::maya::MayaMaterial")
        .base<quarn::graphics::Material>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectLambertMaterial()
{
    using quarn::maya::LambertMaterial;
    // Built scene files hold the materials of the Maya scenes they came from.
    return Reflector<LambertMaterial>("quarn::maya::LambertMaterial")
        .base<quarn::maya::MayaMaterial>()
        .constructor<>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .property("colorTextureFilename", &LambertMaterial::getColorTextureFilename,
                  &LambertMaterial::setColorTextureFilename)
                      .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"colorTextureFilename"}))
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectCameraFOVKeyframer()
{
    // Named, so that scenes with an animated field of view, and the level
    // caches baked from them, can be saved and loaded; its keys travel with
    // it like those of the engine's own keyframers.
    return Reflector<quarn::maya::CameraFOVKeyframer>("quarn::maya::CameraFOVKeyframer")
        .base<quarn::animate::Keyframer>()
        .constructor<>()
        .refPtr()
        .type();
}

void reflectMaya()
{
    quarn::maya::KnownAttribute::table();
    reflectMayaImporter();
    reflectMayaMaterial();
    reflectLambertMaterial();
    reflectCameraFOVKeyframer();
}

} // namespace quarn::mayareflectors
