/*
 * Moves a capsule character by testing its planned positions against the space and correcting
 * them; the body is placed afterwards. nodeChanged builds body and listener through attach and
 * sets the start with warp, after which the listener drives step. While driving, step adds
 * gravity, lets move pick rising, falling, sliding or standing, and copies the result to the body;
 * otherwise it reads the position back from the body. move takes the ground normal from
 * probeGround and leaves contact correction to slideMove. Velocity, movement state and jump timer
 * carry over between steps, so the order of their updates matters.
 */
#include "quarn/physics/charactercontroller.h"

#include <algorithm>

#include "quarn/core/logger.h"
#include "quarn/objects/node.h"

namespace quarn::physics {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

constexpr float HALF_PI = 1.5707964f;
// Serves as the cutoff for lengths, squared lengths and the ground distance alike. Against a
// squared length it means a speed of about 0.0032, not 0.00001.
constexpr float EPSILON = 1e-5f;

// Keeps every query of a character off its own capsule and off ghosts, and
// lets the owner's filter refuse further bodies.
class AVoidSelfCollisionIntersector : public Space::CollisionCallback
{
public:
    AVoidSelfCollisionIntersector(Body* ignored, Space::CollisionCallback* filter)
        : m_ignored(ignored), m_filter(filter)
    {
    }

    bool accept(Body* body) override
    {
        // These refusals come before the filter is asked, so the owner's filter is never handed
        // null, the character's own body or a ghost.
        if (!body || body == m_ignored || body->getObjectKind() == Body::OBJECT_GHOST)
            return false;
        return m_filter ? m_filter->accept(body) : true;
    }

private:
    Body* m_ignored;
    Space::CollisionCallback* m_filter;
};

Vector withW1(const Vector& v)
{
    return Vector(v.x, v.y, v.z);
}

} // namespace

void CharacterSpaceListener::stepped(double time, double deltaTime)
{
    m_controller->step(time, deltaTime);
}

// Whatever the list leaves out starts at its default, among it the position, jump timer, query
// filter, ground body and listener. The copy therefore has no place in a space until it is
// attached itself.
CharacterController::CharacterController(const CharacterController& other)
    : RigidBodyController(other),
      m_bodyMass(other.m_bodyMass),
      m_maximumGroundAngle(other.m_maximumGroundAngle),
      m_maximumSlope(other.m_maximumSlope),
      m_speedLimit(other.m_speedLimit),
      m_slideSpeedLimit(other.m_slideSpeedLimit),
      m_run(other.m_run),
      m_strafe(other.m_strafe),
      m_characterHeight(other.m_characterHeight),
      m_characterWidth(other.m_characterWidth),
      m_maximumRotationSpeed(other.m_maximumRotationSpeed),
      m_currentRotation(other.m_currentRotation),
      m_driving(other.m_driving),
      m_movementState(other.m_movementState),
      m_gravity(other.m_gravity),
      m_velocity(other.m_velocity)
{
    // The source's capsule stays the source's: a copy sharing it would take
    // it out of the space when the copy is destroyed or moved to a node.
    setBody(nullptr);
}

// The listener holds a plain pointer to this controller, so it has to leave the space's list
// before the controller is gone.
CharacterController::~CharacterController()
{
    if (Space* space = getSpace())
        detach(space);
    m_listener = nullptr;
    m_groundBody = nullptr;
}

quarn::core::Controller* CharacterController::clone() const
{
    return new CharacterController(*this);
}

// With the default height 1.8 and width 0.6 the cylinder is 1.2 long; two caps of radius 0.3 bring
// the capsule back to 1.8.
float CharacterController::cylinderLength() const
{
    // A character wider than tall is a sphere, not a capsule turned inside out.
    return std::max(0.0f, m_characterHeight - m_characterWidth);
}

Quaternion CharacterController::orientation() const
{
    return Quaternion(m_rotationAxis, m_currentRotation);
}

double CharacterController::stepInterval() const
{
    const Space* space = getSpace();
    return space ? space->getStepInterval() : Space::DEFAULT_STEP_INTERVAL;
}

Vector CharacterController::lookDirection() const
{
    return withW1(orientation().rotate(m_direction));
}

// Run goes along the facing direction, strafe along its cross product with the rotation axis. With
// the default axes and no rotation, run 2 and strafe 1 give (2, 0, 1).
Vector CharacterController::planarMovement() const
{
    const Quaternion q = orientation();
    const Vector side = m_direction.cross(m_rotationAxis);
    return withW1(q.rotate(m_direction) * m_run + q.rotate(side) * m_strafe);
}

Vector CharacterController::movementDirection() const
{
    const Body* body = getBody();
    return body ? withW1(body->linearVelocity()) : Vector(0.0f, 0.0f, 0.0f);
}

void CharacterController::evaluate(double time, double deltaTime)
{
    m_time = time;
    // A driven body is put back at the controller's own pose before the base class evaluates; an
    // undriven one keeps the pose it has.
    if (m_driving) {
        if (Body* body = getBody()) {
            body->setPosition(m_position);
            body->setOrientation(orientation());
        }
    }
    RigidBodyController::evaluate(time, deltaTime);
}

void CharacterController::attach(Space* space, const Vector& position)
{
    BodyRefPtr body = space->createBody();
    body->createCapsuleShape(capsuleRadius(), cylinderLength());
    body->setMass(m_bodyMass);
    body->setDynamic(true);
    body->build();
    space->addBody(body.get());
    body->setPosition(position);
    if (m_rotationAxis.length() == 0.0f)
        m_rotationAxis = Vector(0.0f, 1.0f, 0.0f);
    setBody(body.get());
    setSpace(space);
    CharacterSpaceListenerRefPtr listener = new CharacterSpaceListener(this);
    m_listener = listener.get();
    space->addSpaceEventListener(listener.get());
}

// The body leaves through the space it reports itself, the listener through the argument. Callers
// must fetch that space beforehand, because the stored pointer is cleared here along with the
// body.
void CharacterController::detach(Space* space)
{
    if (Body* body = getBody()) {
        if (Space* owner = body->getSpace())
            owner->removeBody(body);
        setSpace(nullptr);
        setBody(nullptr);
    }
    if (m_listener) {
        if (space)
            space->removeSpaceEventListener(m_listener);
        m_listener = nullptr;
    }
}

void CharacterController::nodeChanged(quarn::objects::Node* node)
{
    if (node) {
        // Kept in a local because detach clears the stored space, and attach still needs it
        // afterwards.
        Space* space = getSpace();
        if (!space) {
            QUARN_LOG(LOG_WARNING) << "CharacterController: attached to a node without a space; no body is made"
                                   << std::endl;
            return;
        }
        // A controller moved from one node to another keeps one body.
        if (getBody() || m_listener)
            detach(space);
        const float* t = node->matrixAbsolute().translation();
        const Vector p(t[0], t[1], t[2]);
        attach(space, p);
        getBody()->setNode(node);
        // Without this the first step would start from the old m_position and drag the new body
        // back there.
        warp(p);
        return;
    }
    if (Body* body = getBody())
        body->setNode(nullptr);
    if (Space* space = getSpace())
        detach(space);
}

// Moving the previous position along keeps the jump in place out of the step velocity, and the
// ground found at the old place is forgotten.
void CharacterController::warp(const Vector& position)
{
    m_groundBody = nullptr;
    m_position = withW1(position);
    m_previousPosition = m_position;
    m_stepVelocity = Vector(0.0f, 0.0f, 0.0f);
    syncBody();
}

// The duration holds gravity off rather than limiting the rise. With duration 0.25 and steps of
// 0.125 the timer reads 0.25, 0.125 and 0 on the first three steps, and gravity returns on the
// fourth. A speed of at most EPSILON leaves the velocity as it was.
void CharacterController::jump(float speed, double duration)
{
    m_movementState = MS_RISING;
    if (speed > EPSILON)
        m_velocity = withW1(m_rotationAxis * speed);
    m_jumpTimer = duration;
}

bool CharacterController::isTooSteep(double, double, float slope)
{
    return slope > m_maximumGroundAngle;
}

bool CharacterController::allowPlanarMovement(double, double, const Vector&)
{
    return true;
}

void CharacterController::resolvePenetration(const Vector&, const Vector&, Vector& position,
                                             Space::CollisionCallback& contacts)
{
    Vector sum(0.0f, 0.0f, 0.0f);
    int count = 0;
    for (const Space::CollisionResult& result : contacts.results()) {
        if (result.distance >= 0.0f)
            continue;
        // The distance is negative in a penetration, so subtracting pushes along the normal. Two
        // contacts with an upward normal and distances -0.02 and -0.04 sum to 0.06 and move the
        // position up by 0.03.
        sum = sum - Vector(result.normal) * result.distance;
        ++count;
    }
    if (count > 0)
        position = withW1(position + sum * (1.0f / float(count)));
}

void CharacterController::syncBody()
{
    Body* body = getBody();
    if (!body)
        return;
    body->setPosition(m_position);
    body->setOrientation(orientation());
    body->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
    body->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
}

void CharacterController::syncPositionFromBody()
{
    if (const Body* body = getBody())
        m_position = withW1(body->position());
}

void CharacterController::step(double time, double deltaTime)
{
    if (m_driving) {
        applyGravity(deltaTime);
        m_position = move(time, deltaTime);
        syncBody();
    } else {
        syncPositionFromBody();
    }
    // Taken from the positions and not from m_velocity, so it also contains walking and the pushes
    // out of contacts, and it works for an undriven body too.
    m_stepVelocity = withW1((m_position - m_previousPosition) * float(1.0 / stepInterval()));
    m_previousPosition = m_position;
}

void CharacterController::applyGravity(double deltaTime)
{
    const float dt = float(deltaTime);
    // Gravity is negative by default, so adding it along the rotation axis pulls downward. The
    // timer is tested before it is reduced, and a timer of exactly 0 still holds gravity off.
    if (m_jumpTimer < 0.0)
        m_velocity = withW1(m_velocity + m_rotationAxis * (m_gravity * dt));
    m_jumpTimer -= deltaTime;
    const float length = m_velocity.length();
    if (length > m_speedLimit)
        m_velocity = withW1(m_velocity * (m_speedLimit / length));
}

Vector CharacterController::move(double time, double deltaTime)
{
    const float dt = float(deltaTime);
    const float interval = float(stepInterval());
    const float h = cylinderLength();
    Vector p = m_position;
    const Vector down = m_rotationAxis * m_gravity;

    // Rising means the velocity points more than a quarter turn away from gravity's pull. The
    // ground is not probed in that case, so a jump is not caught by the floor it starts from.
    if (m_velocity.lengthsq() > EPSILON && m_velocity.angle(down) > HALF_PI) {
        // The head's test is made but does not stop the rise.
        if (Space* space = getSpace()) {
            AVoidSelfCollisionIntersector head(getBody(), m_queryFilter);
            space->sphereTest(head, withW1(p + m_rotationAxis * (h * 0.5f)), capsuleRadius());
        }
        p = withW1(p + m_velocity * interval);
        m_movementState = MS_RISING;
    } else {
        const float distance = probeGround(p);
        const float slope = m_groundNormal.angle(m_rotationAxis);
        // Ground at or past the maximum slope counts as none. With the default limits a slope of
        // 0.5 is stood on, 0.9 slides and 1.1 falls.
        if (distance > EPSILON || slope >= m_maximumSlope) {
            m_groundSlope = 0.0f;
            m_movementState = MS_FALLING;
            p = withW1(p + m_velocity * dt);
        } else {
            m_groundSlope = slope;
            if (isTooSteep(time, deltaTime, slope)) {
                m_movementState = MS_SLIDING;
                const float speed = m_velocity.length();
                if (speed > m_slideSpeedLimit)
                    m_velocity = withW1(m_velocity * (m_slideSpeedLimit / speed));
                p = slideMove(p, m_velocity);
            } else {
                // The step that lands still applies the remaining fall velocity. Later grounded
                // steps first drop what applyGravity has just added, so a standing character does
                // not creep downward.
                if (m_movementState == MS_GROUNDED)
                    m_velocity = Vector(0.0f, 0.0f, 0.0f);
                m_movementState = MS_GROUNDED;
                p = withW1(p + m_velocity * dt);
                m_velocity = Vector(0.0f, 0.0f, 0.0f);
            }
        }
    }

    Vector m(0.0f, 0.0f, 0.0f);
    if (m_movementState != MS_SLIDING) {
        m = planarMovement();
        const Vector& n = m_groundNormal;
        if (m_movementState == MS_GROUNDED && m.length() > EPSILON && n.length() > EPSILON) {
            Vector axis = m.cross(n);
            // Movement parallel to the normal gives a cross product near zero, which has no
            // direction to normalize.
            if (axis.length() > EPSILON) {
                axis.normalize();
                m = withW1(Quaternion(axis, -(m.angle(n) - HALF_PI)).rotate(m));
            }
        }
        if (!allowPlanarMovement(time, deltaTime, m))
            m = Vector(0.0f, 0.0f, 0.0f);
    }
    // Runs with zero movement as well, as after a slide, since its contact tests also correct the
    // position reached above.
    return slideMove(p, m);
}

// Returns the negative distance of the flattest penetrating contact, or 1 when there is none,
// which move takes as falling. It also replaces m_groundNormal on each call.
float CharacterController::probeGround(const Vector& position)
{
    const float interval = float(stepInterval());
    // The lower cap's centre, shifted by one step of velocity. Gravity was added before, so even a
    // standing character's sphere dips slightly into the floor and finds a penetrating contact.
    const Vector centre =
        withW1(position - m_rotationAxis * (cylinderLength() * 0.5f) + m_velocity * interval);
    m_groundNormal = Vector(0.0f, 1.0f, 0.0f);
    float distance = 1.0f;
    Space* space = getSpace();
    if (!space)
        return distance;
    AVoidSelfCollisionIntersector ground(getBody(), m_queryFilter);
    space->sphereTest(ground, centre, capsuleRadius());
    float bestAngle = 3.1415927f;
    for (const Space::CollisionResult& result : ground.results()) {
        if (result.distance >= 0.0f)
            continue;
        Vector normal(result.normal);
        if (result.body && result.body->getShapeType() == Body::SHAPE_MESH) {
            // The contact normal of a mesh can come from a triangle's edge;
            // the face itself tells the slope.
            Vector a, b, c;
            result.body->getTriangle(result.otherPartIndex, a, b, c);
            normal = (b - a).cross(c - a);
            if (normal.lengthsq() > 0.0f)
                normal.normalize();
            normal = withW1(result.body->orientation().rotate(normal));
        }
        // A triangle without area yields a zero normal, which has no angle to compare.
        if (normal.lengthsq() <= EPSILON)
            continue;
        const float angle = normal.angle(m_rotationAxis);
        if (angle < bestAngle) {
            m_groundNormal = withW1(normal);
            distance = result.distance;
            bestAngle = angle;
            if (angle < m_maximumGroundAngle)
                m_groundBody = result.body;
        }
    }
    return distance;
}

// Splits one step into four quarters with a contact test after each, so a fast move is corrected
// on the way. At speed 4 and a step interval of 0.02, each quarter covers 0.02.
Vector CharacterController::slideMove(const Vector& from, const Vector& velocity)
{
    Vector out = from;
    const Vector increment = velocity * float(stepInterval() * 0.25);
    Space* space = getSpace();
    const Quaternion q = orientation();
    // A standing character does not move between the tests: once a test
    // leaves the capsule where it was, the others would test the same pose
    // in the same space and find the same.
    const bool still = increment.x == 0.0f && increment.y == 0.0f && increment.z == 0.0f;
    AVoidSelfCollisionIntersector contacts(getBody(), m_queryFilter);
    for (int i = 0; i < 4; ++i) {
        out = withW1(out + increment);
        if (!space)
            continue;
        // The collector is reused, and results left from the previous quarter would push the
        // capsule a second time.
        contacts.clear();
        space->capsuleTest(contacts, out, q, capsuleRadius(), cylinderLength());
        const Vector tested = out;
        resolvePenetration(from, velocity, out, contacts);
        if (still && out.x == tested.x && out.y == tested.y && out.z == tested.z)
            break;
    }
    return out;
}

} // namespace quarn::physics
