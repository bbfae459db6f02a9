#pragma once

namespace quarn::reflect {
class Type;
}

// The generated primitives (box, cylinder, grid, sphere) and the simple
// line visuals built like them (arrow, border box, view grid).
namespace quarn::objectsreflectors {

quarn::reflect::Type* reflectBox();
quarn::reflect::Type* reflectCylinder();
quarn::reflect::Type* reflectGrid();
quarn::reflect::Type* reflectSphere();
quarn::reflect::Type* reflectArrow();
quarn::reflect::Type* reflectBorderBox();
quarn::reflect::Type* reflectViewGrid();

// All of the above, in order.
void reflectPrimitives();

} // namespace quarn::objectsreflectors
