#pragma once

namespace quarn::reflect {
class Type;
}

// The effects module's registrations ("fx" line of the start-up list).
namespace quarn::fxreflectors {

quarn::reflect::Type* reflectSupershape();
quarn::reflect::Type* reflectTeapot();
quarn::reflect::Type* reflectMetaBall();
quarn::reflect::Type* reflectIsoSurface();
quarn::reflect::Type* reflectTangentSpaceMeshModifier();
quarn::reflect::Type* reflectTangentSpaceVertexFilter();

// All of the above, in order.
void reflectFx();

} // namespace quarn::fxreflectors
