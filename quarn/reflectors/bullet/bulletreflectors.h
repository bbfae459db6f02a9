#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the Bullet back end, in the order the start-up list
// runs them ("bullet" line).
namespace quarn::bulletreflectors {

quarn::reflect::Type* reflectBulletSpace();
quarn::reflect::Type* reflectBulletBody();
quarn::reflect::Type* reflectBulletVehicle();
quarn::reflect::Type* reflectBulletVehicleController();
quarn::reflect::Type* reflectBulletRenderPass();

// All of the above, in order.
void reflectBullet();

} // namespace quarn::bulletreflectors
