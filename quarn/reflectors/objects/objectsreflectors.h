#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the scene graph core, in the order the start-up
// list runs them ("objects" line).
namespace quarn::objectsreflectors {

quarn::reflect::Type* reflectNode();
quarn::reflect::Type* reflectVisitor();
quarn::reflect::Type* reflectVisual();
quarn::reflect::Type* reflectSubMesh();
quarn::reflect::Type* reflectCamera();
quarn::reflect::Type* reflectLight();
quarn::reflect::Type* reflectMesh();
quarn::reflect::Type* reflectMeshResource();
quarn::reflect::Type* reflectMeshImporter();

// All of the above, in order.
void reflectObjects();

} // namespace quarn::objectsreflectors
