/*
 * Runs the registrations of the object types in sequence, Visual ahead of Mesh, which names it as
 * base.
 */
#include "quarn/reflectors/objects/objectsreflectors.h"

namespace quarn::objectsreflectors {

void reflectObjects()
{
    reflectNode();
    reflectVisitor();
    reflectVisual();
    reflectSubMesh();
    reflectCamera();
    reflectLight();
    reflectMesh();
    reflectMeshResource();
    reflectMeshImporter();
}

} // namespace quarn::objectsreflectors
