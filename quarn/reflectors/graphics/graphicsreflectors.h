#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the graphics module, in the order the start-up list
// runs them ("graphics" line). Scripts, files and the display settings reach
// these names.
namespace quarn::graphicsreflectors {

quarn::reflect::Type* reflectColor();
quarn::reflect::Type* reflectRectangle();
quarn::reflect::Type* reflectViewport();
quarn::reflect::Type* reflectDisplayMode();
quarn::reflect::Type* reflectDisplayBuffer();
quarn::reflect::Type* reflectDisplay();
quarn::reflect::Type* reflectNullDisplay();
// The render states with their enumerations, texture units and the cache.
quarn::reflect::Type* reflectRenderStates();
// Materials, shaders and surfaces.
quarn::reflect::Type* reflectMaterials();

// All of the above, in order.
void reflectGraphics();

} // namespace quarn::graphicsreflectors
