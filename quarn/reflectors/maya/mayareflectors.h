#pragma once

namespace quarn::reflect {
class Type;
}

namespace quarn::mayareflectors {

quarn::reflect::Type* reflectMayaImporter();
quarn::reflect::Type* reflectMayaMaterial();
quarn::reflect::Type* reflectLambertMaterial();
quarn::reflect::Type* reflectCameraFOVKeyframer();

// Builds the table of attributes every new Maya node starts with, so that no
// import pays for it and no thread races to build it, and registers the
// Maya importer, materials and field-of-view keyframer.
void reflectMaya();

} // namespace quarn::mayareflectors
