/*
 * Checks the force and torque a ConstantForceController puts on a body, without stepping the
 * physics world. The force is direction * mass * factor * exp(-mass / maximum mass) * force per
 * mass, where the factor grows with the time the controller has been pushing. Each test fixes some
 * of these terms so that one can be seen alone. Elapsed time lives in the controller, not in the
 * body, so it carries on when the controller is handed another body.
 */
#include "apps/pebblewick/pellix/controllers/constantforcecontroller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/quarn/modules/bullet/bulletfixtures.h"

namespace quarn::pebblewick::pellix::controllers {
namespace {

using quarn::math::Vector;

class ConstantForceTest : public quarn::bullet::test::BulletFixture
{
protected:
    // The force one update gives a body of the mass.
    Vector forceOn(float mass, ConstantForceController& controller)
    {
        // Each call makes a new body and clears its forces, so what is read back comes from this
        // one update. The controller lets go of the body before it leaves scope, but keeps its
        // elapsed time for the next call.
        auto body = addBox(Vector(0.0f, 5.0f, 0.0f));
        body->setMass(mass);
        body->build();
        body->clearForces();
        controller.setBody(body.get());
        controller.update(0.0, 1.0 / 60.0);
        controller.setBody(nullptr);
        return body->force();
    }
};

TEST_F(ConstantForceTest, TheFactorSwellsFromTheOffsetToOne)
{
    ConstantForceController controller;
    controller.setOffset(0.25f);
    controller.setPitch(2.0f);
    EXPECT_FLOAT_EQ(controller.factorAt(0.0f), 0.25f);
    // With pitch 2 and time 0.5 the exponent is -1, so the factor is 0.25 + 0.632 * 0.75, about
    // 0.724.
    EXPECT_NEAR(controller.factorAt(0.5f), 0.25f + (1.0f - std::exp(-1.0f)) * 0.75f, 1e-6f);
    EXPECT_NEAR(controller.factorAt(20.0f), 1.0f, 1e-6f);

    // Pushing a body advances the time; the factor in use grows with it.
    controller.setDirection(Vector(1.0f, 0.0f, 0.0f));
    controller.setForcePerMass(10.0f);
    const float first = forceOn(1.0f, controller).x;
    EXPECT_NEAR(controller.getElapsed(), 1.0f / 60.0f, 1e-6f);
    const float second = forceOn(1.0f, controller).x;
    EXPECT_GT(second, first);
    // The first push uses the factor at time 0, before the clock advances: 0.25 * exp(-0.01) * 10,
    // about 2.475. The second uses time 1/60, where the factor is about 0.275.
    EXPECT_NEAR(first, 1.0f * 0.25f * std::exp(-1.0f / 100.0f) * 10.0f, 1e-4f);
}

TEST_F(ConstantForceTest, WithoutADynamicBodyNothingHappensAndTimeStands)
{
    ConstantForceController controller;
    controller.setDirection(Vector(0.0f, 1.0f, 0.0f));
    controller.setForcePerMass(10.0f);
    // An offset of 1 makes the factor full from the start, so a zero force below cannot be blamed
    // on the swelling.
    controller.setOffset(1.0f);
    controller.update(0.0, 0.5);
    EXPECT_EQ(controller.getElapsed(), 0.0f);

    auto wall = addBox(Vector(0.0f, 0.0f, 0.0f), 0.5f, false);
    wall->clearForces();
    controller.setBody(wall.get());
    controller.update(0.0, 0.5);
    EXPECT_EQ(controller.getElapsed(), 0.0f);
    EXPECT_EQ(wall->force().length(), 0.0f);
}

// The product m * exp(-m / 100) is largest at m = 100. With a direction of length 2, which is not
// normalised, and 3 per mass, the forces are about 182 at mass 50, 221 at 100 and 162 at 200. The
// offset of 1 keeps the factor at 1 although time advances between calls.
TEST_F(ConstantForceTest, TheForcePeaksAtTheMaximumMass)
{
    ConstantForceController controller;
    controller.setDirection(Vector(0.0f, 0.0f, 2.0f));
    controller.setForcePerMass(3.0f);
    controller.setOffset(1.0f);
    controller.setMaximumMass(100.0f);
    const float masses[] = {25.0f, 50.0f, 100.0f, 200.0f, 400.0f};
    float forces[5];
    for (int i = 0; i < 5; ++i) {
        forces[i] = forceOn(masses[i], controller).z;
        EXPECT_NEAR(forces[i], 2.0f * masses[i] * std::exp(-masses[i] / 100.0f) * 3.0f, 1e-2f);
    }
    EXPECT_LT(forces[1], forces[2]);
    EXPECT_GT(forces[2], forces[3]);
    EXPECT_GT(forces[3], forces[4]);
}

TEST_F(ConstantForceTest, TheTorqueActsAtTheOffsetPointTurnedWithTheBody)
{
    auto body = addBox(Vector(0.0f, 5.0f, 0.0f));
    // A quarter turn about y takes the body's x axis onto the z axis.
    body->setOrientation(quarn::math::Quaternion(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    body->clearForces();
    ConstantForceController controller;
    controller.setBody(body.get());
    controller.setDirection(Vector(0.0f, 1.0f, 0.0f));
    controller.setForcePerMass(1.0f);
    controller.setOffset(1.0f);
    // A huge maximum mass brings the exponential to practically 1, leaving a force of 1 along y.
    controller.setMaximumMass(1e9f);
    controller.setAngularFactor(0.5f);
    controller.setOffsetPoint(Vector(1.0f, 0.0f, 0.0f));
    controller.update(0.0, 0.1);
    // r lies on the z axis, F = (0, 1, 0): r x F lies on the x axis; the
    // point unturned would give a torque about z.
    const Vector r = body->orientation().rotate(Vector(1.0f, 0.0f, 0.0f));
    ASSERT_NEAR(std::fabs(r.z), 1.0f, 1e-4f);
    const Vector torque = body->torque();
    // For r = (0, 0, z) and F = (0, 1, 0) the cross product is (-z, 0, 0), and the angular factor
    // halves it. Taking z from the body's own orientation keeps the check independent of which way
    // the quarter turn goes.
    EXPECT_NEAR(torque.x, -0.5f * r.z, 1e-4f);
    EXPECT_NEAR(torque.y, 0.0f, 1e-4f);
    EXPECT_NEAR(torque.z, 0.0f, 1e-4f);
}

} // namespace
} // namespace quarn::pebblewick::pellix::controllers
