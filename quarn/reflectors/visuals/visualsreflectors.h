#pragma once

namespace quarn::reflect {
class Type;
}

// The visuals module's registrations ("visuals" line of the start-up list).
namespace quarn::visualsreflectors {

// UTF-16 texts, converted from and to UTF-8 strings.
void reflectWideString();
quarn::reflect::Type* reflectText();
quarn::reflect::Type* reflectStatGraph();
quarn::reflect::Type* reflectSkyBox();
quarn::reflect::Type* reflectQuad();
quarn::reflect::Type* reflectImmediateModeVisual();
quarn::reflect::Type* reflectTorus();
quarn::reflect::Type* reflectMeshModifier();
quarn::reflect::Type* reflectTopologyModifier();
quarn::reflect::Type* reflectMeshNormalizer();
quarn::reflect::Type* reflectMeshBaker();
quarn::reflect::Type* reflectBSPTreeVisual();
void reflectMeshSeeders();
// Crowd controller, crowd and instance crowd.
quarn::reflect::Type* reflectCrowds();
// Billboard, point-sprite and quad-sprite crowds.
void reflectSpriteCrowds();
// The mesh and sub-mesh serializers; binds the latter to sub-meshes.
void reflectMeshSerializers();

// All of the above, in order.
void reflectVisuals();

} // namespace quarn::visualsreflectors
