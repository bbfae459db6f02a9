#pragma once

namespace quarn::reflect {
class Type;
}

// The scene module's registrations ("scene" line of the start-up list).
namespace quarn::scenereflectors {

quarn::reflect::Type* reflectIntersection();
quarn::reflect::Type* reflectIntersector();
void reflectSpatialGraphs();
quarn::reflect::Type* reflectInfinitude();
quarn::reflect::Type* reflectSpriteNode();
// The terrain node, its patches and the brushes its influences name.
quarn::reflect::Type* reflectTerrainPatch();
quarn::reflect::Type* reflectTerrain();
// The scene uniforms, and their makers in the effect-semantic table.
void reflectSceneUniforms();

quarn::reflect::Type* reflectSceneType();
quarn::reflect::Type* reflectSceneResource();
// The loader, importer base and serializer of scene files, the serializer
// bound to scenes and the asset builder of scene files.
void reflectSceneFiles();

// All of the above, in order.
void reflectScene();

} // namespace quarn::scenereflectors
