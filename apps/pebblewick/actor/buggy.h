#pragma once

#include "apps/pebblewick/model/entity.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/modules/bullet/bulletvehicle.h"
#include "quarn/modules/bullet/bulletvehiclecontroller.h"

namespace quarn::pebblewick {

// The drivable vehicle of the levels: its body is a raycast vehicle tuned by
// a script, and a vehicle controller makes its node follow that body. The
// player's buggy state steers it.
class Buggy : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"buggy"};
    static constexpr const char* MODEL = "buggy";
    static constexpr const char* TUNING_SCRIPT = "assets/scripts/tests/buggycameratest.lua";

    // At the origin, unturned: the form a level cache makes before it sets
    // the start pose.
    Buggy();
    Buggy(const quarn::math::Quaternion& orientation, const quarn::math::Vector& position);
    // The entity part and the start pose; the copy builds its own node,
    // vehicle and controller when it enters a world.
    Buggy(const Buggy& other);
    ~Buggy() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Buggy(*this); }
    // Throws when the model or the tuning script is missing.
    void createBody(quarn::physics::Space* space) override;

    const quarn::math::Vector& getPosition() const { return m_position; }
    const quarn::math::Quaternion& getOrientation() const { return m_orientation; }
    // The start pose; taken when the buggy next enters a world.
    void setPosition(const quarn::math::Vector& position);
    void setOrientation(const quarn::math::Quaternion& orientation) { m_orientation = orientation; }
    quarn::bullet::BulletVehicle* getVehicle() const { return m_vehicle.get(); }
    quarn::bullet::BulletVehicleController* getVehicleController() const { return m_vehicleController.get(); }

private:
    quarn::math::Vector m_position;
    quarn::math::Quaternion m_orientation;
    quarn::core::RefPtr<quarn::bullet::BulletVehicle> m_vehicle;
    quarn::core::RefPtr<quarn::bullet::BulletVehicleController> m_vehicleController;
};

using BuggyRefPtr = quarn::core::RefPtr<Buggy>;

} // namespace quarn::pebblewick
