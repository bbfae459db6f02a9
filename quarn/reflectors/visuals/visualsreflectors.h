#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the visuals and mesh tools, in the order the start-up
// list runs them ("visuals" line).
namespace quarn::visualsreflectors {

quarn::reflect::Type* reflectMeshModifier();
quarn::reflect::Type* reflectTopologyModifier();
quarn::reflect::Type* reflectMeshNormalizer();
quarn::reflect::Type* reflectMeshBaker();
quarn::reflect::Type* reflectBSPTreeVisual();

// All of the above, in order.
void reflectVisuals();

} // namespace quarn::visualsreflectors
