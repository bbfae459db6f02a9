#pragma once

// What the stone-state and behaviour tests share: free crystals on the
// world's Bullet test stage and a way to read the forces one update of a
// stone controller applies.

#include <cmath>

#include "apps/pebblewick/model/stone/stonecontroller.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"

namespace quarn::pebblewick::test {

class StoneFixture : public CrystalFixture
{
protected:
    // A free stone without gravity's pull between updates: the tests read
    // the forces of one update before any physics step.
    RefPtr<Crystal> addStone(const Vector& at, float mass = 8.0f)
    {
        return addCrystal(at, mass, Entity::BO_DYNAMIC, 0.5f, "stone");
    }

    // The total force that one update of the controller applies.
    static Vector forceOfUpdate(stone::StoneController& controller, double time, double dt)
    {
        quarn::physics::Body* body = controller.getStone()->getBody();
        body->clearForces();
        controller.evaluate(time, dt);
        return body->force();
    }

    static void expectNear(const Vector& actual, const Vector& expected, float tolerance, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    }

    static bool isFinite(const Vector& v)
    {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
};

} // namespace quarn::pebblewick::test
