#pragma once

namespace quarn::reflect {
class Type;
}

// The render module's registrations ("render" line of the start-up list).
namespace quarn::renderreflectors {

// Render targets, which passes draw into (only the names passes need).
void reflectRenderTargets();
void reflectRenderQueues();
quarn::reflect::Type* reflectRenderPass();
quarn::reflect::Type* reflectRenderer();
quarn::reflect::Type* reflectMultiPassRenderer();
// Default, single-material, separate, orthogonal and quad passes.
void reflectStandardPasses();
// The bounding-volume, sky-box, subset and custom-view passes.
void reflectSpecialPasses();

// All of the above, in order.
void reflectRender();

} // namespace quarn::renderreflectors
