#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the engine's own importers.
namespace quarn::importreflectors {

quarn::reflect::Type* reflectWrennetFontImporter();
quarn::reflect::Type* reflectPNGImporter();
quarn::reflect::Type* reflectGIFImporter();
quarn::reflect::Type* reflectBMPImporter();
quarn::reflect::Type* reflectPSDImporter();
quarn::reflect::Type* reflectLDrawImporter();
quarn::reflect::Type* reflectLWOImporter();
quarn::reflect::Type* reflectLWSImporter();
quarn::reflect::Type* reflectMeshSceneImporter();
// The three LightWave importers, in order.
void reflectLightWave();
quarn::reflect::Type* reflectColladaImporter();
quarn::reflect::Type* reflectOBJImporter();
quarn::reflect::Type* reflectB3DImporter();

// All of the above, in order.
void reflectImport();

} // namespace quarn::importreflectors
