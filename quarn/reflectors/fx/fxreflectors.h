#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the effects module ("fx" line of the start-up list).
namespace quarn::fxreflectors {

quarn::reflect::Type* reflectTangentSpaceMeshModifier();
quarn::reflect::Type* reflectTangentSpaceVertexFilter();

// All of the above, in order.
void reflectFx();

} // namespace quarn::fxreflectors
