#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of navigation meshes and routes, in the order the
// start-up list runs them ("navigation" line).
namespace quarn::navigationreflectors {

quarn::reflect::Type* reflectRecastConfiguration();
quarn::reflect::Type* reflectNavMesh();
quarn::reflect::Type* reflectRoute();

// All of the above, in order.
void reflectNavigation();

} // namespace quarn::navigationreflectors
