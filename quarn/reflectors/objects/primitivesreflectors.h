#pragma once

namespace quarn::reflect {
class Type;
}

// The generated primitives: box, cylinder, grid and sphere.
namespace quarn::objectsreflectors {

quarn::reflect::Type* reflectBox();
quarn::reflect::Type* reflectCylinder();
quarn::reflect::Type* reflectGrid();
quarn::reflect::Type* reflectSphere();

// All of the above, in order.
void reflectPrimitives();

} // namespace quarn::objectsreflectors
