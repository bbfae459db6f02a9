#pragma once

#include "quarn/core/weakptr.h"
#include "quarn/logic/nodecontroller.h"
#include "quarn/math/vector.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"

namespace quarn::physics {

// Makes its node follow a body: every evaluation writes the body's world
// pose into the node's local transform. Space and body are watched weakly,
// so a destroyed body leaves the node where it is.
class RigidBodyController : public quarn::logic::NodeController
{
public:
    RigidBodyController() = default;
    // The copy drives the same body in the same space.
    RigidBodyController(const RigidBodyController& other) = default;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override;

    Space* getSpace() const { return m_space.get(); }
    void setSpace(Space* space) { m_space = space; }
    Body* getBody() const { return m_body.get(); }
    // The driven body becomes dynamic; a body it replaces becomes static.
    void setBody(Body* body);
    void applyForce(const quarn::math::Vector& force);

private:
    quarn::core::WeakPtr<Space> m_space;
    quarn::core::WeakPtr<Body> m_body;
};

using RigidBodyControllerRefPtr = quarn::core::RefPtr<RigidBodyController>;

} // namespace quarn::physics
