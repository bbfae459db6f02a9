/*
 * Fulfils the whole body interface without keeping any state, so code written for real bodies runs
 * unchanged while setters are ignored and getters give fixed answers.
 */
#pragma once

#include "quarn/physics/body.h"

namespace quarn::physics {

// A body of the null space: no shape, no world object, a pose that stays at
// the origin whatever is set.
class NullBody : public Body
{
public:
    NullBody() = default;
    NullBody(const NullBody& other) = default;

    void shapeChanged() override {}
    // Contact response counts as disabled for good; the setter answers true whichever value it is
    // given.
    bool isContactResponseDisabled() const override { return true; }
    bool setContactResponseDisabled(bool) override { return true; }
    quarn::math::Vector position() const override { return {}; }
    void setPosition(const quarn::math::Vector&) override {}
    quarn::math::Quaternion orientation() const override { return {}; }
    void setOrientation(const quarn::math::Quaternion&) override {}
    quarn::math::Vector linearVelocity() const override { return {}; }
    void setLinearVelocity(const quarn::math::Vector&) override {}
    quarn::math::Vector angularVelocity() const override { return {}; }
    void setAngularVelocity(const quarn::math::Vector&) override {}
    void addForce(const quarn::math::Vector&) override {}
    void setForce(const quarn::math::Vector&) override {}
    // Forces and torques are not accumulated, so reading one back after adding to it gives a
    // default vector, not the sum.
    quarn::math::Vector force() const override { return {}; }
    void clearForces() override {}
    void addTorque(const quarn::math::Vector&) override {}
    void setTorque(const quarn::math::Vector&) override {}
    quarn::math::Vector torque() const override { return {}; }
    void createMeshShape(quarn::objects::Visual*) override {}
    void createConvexHullShape(quarn::objects::Visual*) override {}
    void createBoxShape(const quarn::math::Vector&) override {}
    void createCapsuleShape(float, float) override {}
    void createCylinderShape(float, float) override {}
    void createSphereShape(float) override {}
    void createShapeFromVisual() override {}
    void build() override {}
    void destroyImpl() override {}
    void buildGhost() override {}
    void destroyGhost() override {}
    void setEnabled(bool) override {}
    // Stays true even after setEnabled(false), so this cannot be used to check that a call took
    // effect.
    bool isEnabled() const override { return true; }
    // Leaves the three output vectors untouched; a caller sees whatever it put in them before.
    void getTriangle(int, quarn::math::Vector&, quarn::math::Vector&, quarn::math::Vector&) const override {}
    Body* clone() const override { return new NullBody(*this); }
    ActivationState activationState() const override { return AS_ACTIVE; }
    void setActivationState(ActivationState) override {}
    // Adds nothing to the list and does not clear it, so earlier entries remain.
    void collectContacts(Space::CollisionResultList&) override {}
};

} // namespace quarn::physics
