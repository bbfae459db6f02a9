/*
 * Registers the physics space and publishes its bodies as a container. Four small accessor classes
 * count, walk, add and remove; each receives the space as a Value on every call and goes to it
 * through spaceOf. Only the iterator keeps state of its own, which is its position.
 */
#include <cstddef>

#include "quarn/objects/node.h"
#include "quarn/physics/balljoint.h"
#include "quarn/physics/body.h"
#include "quarn/physics/fixedjoint.h"
#include "quarn/physics/hingejoint.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "quarn/physics/ropejoint.h"
#include "quarn/physics/space.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/physics/physicsreflectors.h"

namespace quarn::physicsreflectors {

using quarn::physics::Body;
using quarn::physics::Space;
using quarn::reflect::Value;

namespace {

// The owner must hold a pointer to an existing Space, as the result is dereferenced without a
// check.
Space& spaceOf(const Value& owner)
{
    return *owner.getPointer<Space>();
}

// Counts from the space's list on each call, so the number follows bodies that are added or
// removed.
class BodyCounter : public quarn::reflect::ElementCounter
{
public:
    unsigned count(const Value& owner) const override
    {
        return static_cast<unsigned>(spaceOf(owner).getBodies().size());
    }
    bool empty(const Value& owner) const override { return spaceOf(owner).getBodies().empty(); }
};

class BodyIterator : public quarn::reflect::ElementIterator
{
public:
    // Returns the body at the current position and then moves on. With two bodies, the calls give
    // index 0, index 1, and from then on an empty Value, without moving further. The list is
    // fetched anew each time, so the check against its size also holds if bodies have left in the
    // meantime.
    Value next(const Value& owner) override
    {
        const Space::BodyList& bodies = spaceOf(owner).getBodies();
        if (m_position >= bodies.size())
            return Value();
        return Value(bodies[m_position++].get());
    }
    // Asks without moving, so it may be called repeatedly between two calls of next.
    bool hasNext(const Value& owner) override { return m_position < spaceOf(owner).getBodies().size(); }
    // Has to agree with what next puts into its Value: a plain Body pointer, not the list's smart
    // pointer.
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<Body*>(); }
    // A clone starts at the first body again, whatever position this iterator has reached. Each
    // walk needs its own iterator, because the position is kept in the object.
    quarn::reflect::ElementIterator* clone() const override { return new BodyIterator; }

private:
    std::size_t m_position = 0;
};

// Through the space's own operations, so bodies join and leave as in code.
class BodyAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        spaceOf(owner).addBody(element.getPointer<Body>());
    }
};

class BodyRemover : public quarn::reflect::ElementRemover
{
public:
    // The element names the body by its pointer, not by its place in the list.
    void remove(const Value& owner, const Value& element) const override
    {
        spaceOf(owner).removeBody(element.getPointer<Body>());
    }
    void clear(const Value& owner) const override { spaceOf(owner).removeAllBodies(); }
};

} // namespace

quarn::reflect::Type* reflectSpace()
{
    quarn::reflect::Reflector<Space> reflector("quarn::physics::Space");
    reflector.base<quarn::core::WeakRefCounted>()
        .base<quarn::core::Updateable>()
        .method("createController", &Space::createController)
        .method("createControllerForNode", &Space::createControllerForNode)
        .method("createBallJoint", &Space::createBallJoint)
        .method("createFixedJoint", &Space::createFixedJoint)
        .method("createHingeJoint", &Space::createHingeJoint)
        .method("createRopeJoint", &Space::createRopeJoint)
        .method("addNode", &Space::addNode)
        .method("removeNode", &Space::removeNode)
        .method("addScene", &Space::addScene)
        .method("removeScene", &Space::removeScene)
        .method("simulate", &Space::simulate)
        .property("gravity", &Space::getGravity, &Space::setGravity)
        .property("stepInterval", &Space::getStepInterval, &Space::setStepInterval)
        .property("simulationTime", &Space::getSimulationTime);
    // Replaces the usual getter and setter pair: scripts see "bodies" as a container and cannot
    // assign a whole list to it.
    quarn::reflect::addContainerProperty(reflector, "bodies", new BodyIterator, new BodyCounter, new BodyAdder,
                                         new BodyRemover);
    reflector.refPtr();
    return reflector.type();
}

} // namespace quarn::physicsreflectors
