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
// Shadow maps, stencil shadows and the shadow material.
void reflectShadows();
// The vegetation visual and the tree node that feeds it.
void reflectVegetation();
// The cube-map pass and the reflection camera.
void reflectReflections();
// The normal and particle-overdraw passes.
void reflectDebugPasses();
// Blur, motion blur, outlines, alpha transitions and the script pass.
void reflectEffects();

// All of the above, in order.
void reflectFx();

} // namespace quarn::fxreflectors
