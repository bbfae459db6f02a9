/*
 * Walks the creature along m_route, whose front waypoint is the current goal and whose emptiness
 * tells the updates to plan again. planRoute() fills it with a way to a hole, and followRoute()
 * then uses up waypoints, turns, replans when blocked, hops and sets the speed. The distance to
 * the player decides between strolling and fleeing, and fleeing can end in a jump into a hole.
 * Both jump states run on a timer measured against the "dottiejump" animation instead of following
 * the route.
 */
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottieanimationcontroller.h"
#include "apps/pebblewick/dottie/dottiestates.h"
#include "apps/pebblewick/model/dottiehole.h"

namespace quarn::pebblewick::dottie {

using quarn::math::Vector;

namespace {

constexpr const char* WAYPOINT_SCRIPT = "dottiewaypoints.lua";

// Dropping the height makes headings and waypoint distances ignore slopes: a waypoint 0.3 away on
// the ground but 2 higher counts as 0.3 away.
Vector horizontalTo(const Vector& from, const Vector& to) { return Vector(to.x - from.x, 0.0f, to.z - from.z); }

bool onGround(Dottie& creature)
{
    ActorCharacterController* character = creature.getCharacterController();
    return character && character->getMovementState() == quarn::physics::CharacterController::MS_GROUNDED;
}

void setRun(Dottie& creature, float run)
{
    if (ActorCharacterController* character = creature.getCharacterController())
        character->setRun(run);
}

} // namespace

// ---- the shared walk ----

void DottieWalkState::faceTarget()
{
    if (m_route.waypoints.empty() || !dottie().getCharacterController())
        return;
    const Vector d = horizontalTo(dottie().bodyPosition(), m_route.waypoints.front());
    // Directly on the waypoint there is no direction to turn to, so the old heading stays.
    if (d.x == 0.0f && d.z == 0.0f)
        return;
    dottie().turnTowards(d);
}

void DottieWalkState::holdWalk()
{
    if (DottieAnimationController* face = animation())
        face->playWalk();
}

// A target already set is kept; another hole is looked for only when there is none. Without any
// hole the route stays unchanged, and an empty one makes the callers try again on their next
// update.
void DottieWalkState::planRoute()
{
    Dottie& creature = dottie();
    DottieHole* target = creature.getTargetDottieHole();
    if (!target)
        target = creature.findOtherHole();
    if (!target)
        return;
    creature.setTargetDottieHole(target);
    m_route = creature.createRoute(target->getPosition());
}

void DottieWalkState::advanceWaypoint()
{
    if (m_route.waypoints.empty())
        return;
    const Vector d = horizontalTo(dottie().bodyPosition(), m_route.waypoints.front());
    // At most one waypoint is dropped per call, and the erased front makes the next one the goal.
    if (d.length() < 0.5f)
        m_route.waypoints.erase(m_route.waypoints.begin());
}

void DottieWalkState::checkBlocked()
{
    Dottie& creature = dottie();
    // Tested only on the ground, so a creature in the middle of a hop does not give up its route.
    if (m_route.waypoints.empty() || !onGround(creature))
        return;
    if (creature.isBlockedAhead(horizontalTo(creature.bodyPosition(), m_route.waypoints.front()))) {
        // Clearing the target is what makes planRoute() choose another hole; otherwise it would
        // plan to the same one again.
        creature.setTargetDottieHole(nullptr);
        planRoute();
    }
}

// The order matters: reached waypoints go first, so that turning and both obstacle tests look at
// the same goal. Emptiness is tested after checkBlocked() because the new plan may be empty too,
// and the early return then leaves the run speed as it was.
void DottieWalkState::followRoute(float speed)
{
    Dottie& creature = dottie();
    advanceWaypoint();
    faceTarget();
    checkBlocked();
    if (m_route.waypoints.empty())
        return;
    // onGround() also proves that there is a character controller, which the jump uses without a
    // test of its own.
    if (creature.isLowObstacleAhead(horizontalTo(creature.bodyPosition(), m_route.waypoints.front())) &&
        onGround(creature))
        creature.getCharacterController()->jump(0.3f, 1.0);
    setRun(creature, creature.getScale() * speed);
}

// ---- walk ----

void DottieWalkState::enter()
{
    holdWalk();
    // In walk, flee and waypoint walk the time factor is twice the run speed (2 to 1, 6 to 3, 4 to
    // 2, each times the scale). Change both together to keep the steps matched to the ground
    // covered.
    dottie().setTimeFactor(dottie().getScale() * 2.0);
    planRoute();
}

void DottieWalkState::update(double, double)
{
    if (m_route.waypoints.empty())
        planRoute();
    // Fleeing starts at R but ends only beyond 2R. With R = 10 a creature startled at 10 runs
    // until the player is more than 20 away, which prevents flicker between the two states.
    if (distance() > range()) {
        followRoute(1.0f);
        holdWalk();
    } else {
        switchTo(Dottie::STATE_FLEE);
    }
}

// ---- flee ----

void DottieFleeState::enter()
{
    Dottie& creature = dottie();
    holdWalk();
    creature.setTimeFactor(creature.getScale() * 6.0);
    DottieHole* hole = creature.findNearestHole();
    if (!hole)
        return;
    // Set before the test below, because the jump state takes its landing point from the target.
    creature.setTargetDottieHole(hole);
    // Asked without queuing the creature as entering: the hole's own pass
    // does that, and its handler starts the jump.
    if (hole->isInside(&creature)) {
        switchTo(Dottie::STATE_JUMPINHOLE);
        return;
    }
    m_route = creature.createRoute(hole->getPosition());
}

void DottieFleeState::update(double, double)
{
    Dottie& creature = dottie();
    if (!creature.getTargetDottieHole())
        creature.setTargetDottieHole(creature.findNearestHole());
    if (m_route.waypoints.empty())
        planRoute();
    if (distance() > 2.0f * range()) {
        switchTo(Dottie::STATE_WALK);
        return;
    }
    followRoute(3.0f);
    // followRoute() sets no speed when the route is empty, so it is set here again to keep a
    // fleeing creature running.
    setRun(creature, creature.getScale() * 3.0f);
    holdWalk();
}

// ---- appear ----

void DottieAppearState::enter()
{
    Dottie& creature = dottie();
    m_showTimer = 0.0;
    creature.setTimeFactor(1.0);
    if (DottieAnimationController* face = animation())
        face->playAnimation("dottieshowup", false);
    creature.setTargetDottieHole(creature.findOtherHole());
}

void DottieAppearState::update(double, double dt)
{
    Dottie& creature = dottie();
    quarn::objects::Node* node = creature.getNode();
    // The test comes before the timer grows: with dt = 0.04 a hidden creature is shown on the
    // fourth update, at 0.12 seconds.
    if (node && node->isHidden() && m_showTimer >= 0.1)
        creature.setVisible(true);
    m_showTimer += dt;
    if (m_showTimer > creature.animationDuration("dottieshowup")) {
        if (distance() > range())
            switchTo(creature.getEntityScript() == WAYPOINT_SCRIPT ? Dottie::STATE_WALKWAYPOINT : Dottie::STATE_WALK);
        else
            switchTo(Dottie::STATE_FLEE);
    }
}

// ---- jump in hole ----

DottieJumpInHoleState::~DottieJumpInHoleState() = default;

void DottieJumpInHoleState::enter()
{
    Dottie& creature = dottie();
    m_jumpTimer = 0.0;
    setRun(creature, 0.0f);
    creature.setTimeFactor(1.0);
    if (DottieAnimationController* face = animation())
        face->playAnimation("dottiejump", false);
    m_moving = false;
    m_destination = nullptr;
}

void DottieJumpInHoleState::update(double, double dt)
{
    Dottie& creature = dottie();
    faceTarget();
    m_jumpTimer += dt;
    const double duration = creature.animationDuration("dottiejump");
    // Looks one step ahead, so the creature vanishes before the animation can run past its end:
    // for 1 second and dt = 0.25 that is the third update. From then on this branch runs on each
    // update and holds the body at the destination.
    if (duration <= m_jumpTimer + dt) {
        // Vanished into the ground: the creature waits under another hole,
        // chosen once, until that hole's handler lets it out.
        creature.setVisible(false);
        if (!m_destination)
            m_destination = creature.findOtherHole();
        if (m_destination)
            creature.setBodyPosition(m_destination->getPosition());
        return;
    }
    DottieHole* target = creature.getTargetDottieHole();
    if (!m_moving && m_jumpTimer >= 0.3 * duration && target) {
        const Vector d = target->getPosition() - creature.bodyPosition();
        // Computed once, at 30 percent of the animation, to cover the way in the remaining 70
        // percent: 2.1 units in a 1 second jump give a speed of 3.
        m_jumpVelocity = Vector(d.x, d.y, d.z, 0.0f) * float(1.0 / (0.7 * duration));
        m_moving = true;
    }
    if (m_moving) {
        const Vector at = creature.bodyPosition() + m_jumpVelocity * float(dt);
        creature.setBodyPosition(Vector(at.x, at.y, at.z, 1.0f));
    }
}

void DottieJumpInHoleState::leave() { m_destination = nullptr; }

// ---- jump dead ----

void DottieJumpDeadState::enter()
{
    Dottie& creature = dottie();
    m_jumpTimer = 0.0;
    setRun(creature, 0.0f);
    creature.setTimeFactor(1.0);
    if (DottieAnimationController* face = animation())
        face->playAnimation("dottiejump", false);
    m_running = false;
}

void DottieJumpDeadState::update(double, double dt)
{
    Dottie& creature = dottie();
    faceTarget();
    m_jumpTimer += dt;
    const double duration = creature.animationDuration("dottiejump");
    if (duration <= m_jumpTimer + dt) {
        // The animation freezes on its last pose.
        creature.setTimeFactor(0.001);
    } else if (m_jumpTimer >= 0.3 * duration) {
        // Stays set once the pose is frozen, so the creature keeps running until it is disabled.
        m_running = true;
    }
    if (m_running)
        setRun(creature, 3.0f);
    if (m_jumpTimer > 3.0 * creature.animationDuration("dottiejump", false))
        switchTo(Dottie::STATE_DISABLED);
}

// ---- walk to waypoint ----

void DottieWalkWaypointState::enter()
{
    holdWalk();
    dottie().setTimeFactor(dottie().getScale() * 4.0);
    m_route = dottie().routeToFirstWaypoint();
}

void DottieWalkWaypointState::update(double, double)
{
    if (distance() < range()) {
        switchTo(Dottie::STATE_FLEE);
        return;
    }
    // A blocked creature is sent to a hole by checkBlocked(); it returns to the first waypoint
    // only once that route is used up.
    if (m_route.waypoints.empty())
        m_route = dottie().routeToFirstWaypoint();
    followRoute(2.0f);
    holdWalk();
}

} // namespace quarn::pebblewick::dottie
