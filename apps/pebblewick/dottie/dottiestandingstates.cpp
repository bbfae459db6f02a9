/*
 * Runs the creature while it stands: each update compares the distance d to the player with the
 * range R and either acts or hands over through switchTo(). From far to near the order is idle (2R
 * and beyond), watch, throw (below R) and cover (below half R), and a pacifist goes from watch
 * straight to cover. Timers and the warning sound live in the state objects, so they last from one
 * entry to the next unless leave() or enter() resets them. The disabled state carries out the
 * death and the cutscene state only poses; neither leaves by itself.
 */
#include <cmath>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/dottie/dottie.h"
#include "apps/pebblewick/dottie/dottieanimationcontroller.h"
#include "apps/pebblewick/dottie/dottiestates.h"
#include "apps/pebblewick/dottie/throwstone.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/dottie/creaturerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick::dottie {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

constexpr float PI = 3.14159265f;

double r() { return creatureRandom().next(); }

} // namespace

// ---- the base ----

State::State(Dottie* owner, const char* name) : ActorState(owner, name) {}

Dottie& State::dottie() const { return *static_cast<Dottie*>(m_actor); }

DottieAnimationController* State::animation() const { return dottie().getDottieAnimationController(); }

float State::distance() const { return dottie().distanceToPlayer(); }

float State::range() const { return dottie().getRange(); }

void State::switchTo(int index) { m_actor->switchState(m_actor->getState(index)); }

// Turns through the character controller, so it does nothing without one. The body's position is
// preferred to the node's as the target, and the height is dropped so that a player on a ledge
// does not tilt the creature.
void State::faceTarget()
{
    Dottie& creature = dottie();
    WorldModel* world = creature.getWorldModel();
    Entity* player = world ? world->getPellix() : nullptr;
    if (!player || !creature.getCharacterController())
        return;
    Vector at;
    if (quarn::physics::Body* body = player->getBody())
        at = body->position();
    else if (player->getNode())
        at = player->getNode()->translationAbsolute();
    const Vector d = at - creature.bodyPosition();
    creature.turnTowards(Vector(d.x, 0.0f, d.z));
}

// Sets the node's rotation at once, where faceTarget() goes through turnTowards(). The vector
// handed to the quaternion is the negated one, pointing from the player to the creature, so
// changing its sign would turn the creature round.
void State::lookAtPlayer()
{
    quarn::objects::Node* node = dottie().getNode();
    const Vector toPlayer = dottie().vectorToPlayer();
    const Vector away(-toPlayer.x, 0.0f, -toPlayer.z, 1.0f);
    if (!node || away.length() < 1e-5f)
        return;
    node->setRotation(Quaternion::lookAtQuaternion(Vector(0.0f, 0.0f, 0.0f, 1.0f), away, Vector(0.0f, 1.0f, 0.0f)));
}

// ---- idle ----

void DottieIdleState::enter()
{
    if (DottieAnimationController* face = animation())
        face->playIdle();
}

void DottieIdleState::update(double, double dt)
{
    if (distance() < 2.0f * range()) {
        switchTo(Dottie::STATE_WATCH);
        return;
    }
    // The timer starts at 0, so the first idle update turns at once. After that a new random
    // heading between -PI and PI comes every 3 to 4 seconds. enter() leaves the timer alone, so a
    // creature returning to idle finishes its old wait first.
    if (m_turnTimer <= 0.0) {
        if (quarn::objects::Node* node = dottie().getNode())
            node->setRotation(Quaternion(Vector(0.0f, 1.0f, 0.0f), float(r() * 2.0 * PI - PI)));
        m_turnTimer = r() + 3.0;
    }
    m_turnTimer -= dt;
}

// ---- watch ----

DottieWatchState::~DottieWatchState() = default;

void DottieWatchState::enter()
{
    if (DottieAnimationController* face = animation())
        face->playStar();
    // A warning still held is not started a second time. It plays where the node stands now.
    if (!m_warningSound)
        if (quarn::objects::Node* node = dottie().getNode())
            m_warningSound = playSoundAt("sounds.dottie.warning", node->translationAbsolute());
}

void DottieWatchState::update(double, double)
{
    faceTarget();
    const float d = distance(), range = this->range();
    const bool pacifist = dottie().getIsPacifist();
    // With R = 10 and d = 7 an ordinary creature starts throwing, while a pacifist falls through
    // to lookAtPlayer() and keeps watching until d drops below 5.
    if (d < range && !pacifist)
        switchTo(Dottie::STATE_THROW);
    else if (d < 0.5f * range && pacifist)
        switchTo(Dottie::STATE_COVER);
    else if (d >= 2.0f * range)
        switchTo(Dottie::STATE_IDLE);
    else
        lookAtPlayer();
    // Lets go of a warning that has played out, so that the next enter() can start a new one. The
    // null test also covers a leave() that has already dropped it.
    if (m_warningSound && m_warningSound->isFinished())
        m_warningSound = nullptr;
}

void DottieWatchState::leave()
{
    if (m_warningSound) {
        m_warningSound->stop();
        m_warningSound = nullptr;
    }
}

// ---- throw ----

void DottieThrowState::throwAtPlayer()
{
    // The wait restarts even if throwStone() then makes no stone, so a failed throw is not
    // repeated on the next update.
    m_throwTimer = r() * 4.0 + 3.0;
    if (DottieAnimationController* face = animation())
        face->playThrow();
    throwStone(*this);
}

void DottieThrowState::enter()
{
    // A covered creature throws nothing until the next timed throw.
    DottieAnimationController* face = animation();
    // The timer is left as it was. At its initial 0 the first update with a positive dt already
    // tries a throw.
    if (face && face->isCovered())
        return;
    // The throw on entry does not ask isThrowLineFree(); only the timed ones in update() do.
    throwAtPlayer();
}

void DottieThrowState::update(double, double dt)
{
    faceTarget();
    const float d = distance(), range = this->range();
    if (d < 0.5f * range) {
        switchTo(Dottie::STATE_COVER);
        return;
    }
    if (d >= range) {
        switchTo(Dottie::STATE_WATCH);
        return;
    }
    m_throwTimer -= dt;
    // A blocked line costs only a short wait of 0.25 to 0.5 seconds before the next test, instead
    // of a whole throw interval.
    if (m_throwTimer < 0.0) {
        if (isThrowLineFree(*this))
            throwAtPlayer();
        else
            m_throwTimer = r() * 0.25 + 0.25;
    }
    lookAtPlayer();
}

// ---- cover ----

void DottieCoverState::enter()
{
    if (DottieAnimationController* face = animation())
        face->cover();
}

void DottieCoverState::update(double, double)
{
    faceTarget();
    if (DottieAnimationController* face = animation())
        face->playCovered();
    // Throw gives way to cover below half the range and cover ends above it, so at exactly half
    // the range both states stay as they are.
    if (distance() > 0.5f * range())
        switchTo(dottie().getIsPacifist() ? Dottie::STATE_WATCH : Dottie::STATE_THROW);
}

void DottieCoverState::leave()
{
    if (DottieAnimationController* face = animation())
        face->showUp();
}

// ---- disabled ----

void DottieDisabledState::enter()
{
    Dottie& creature = dottie();
    // Keeps the creature alive to the end of this method, since removeEntity() below may drop the
    // world's reference to it.
    const DottieRefPtr hold(&creature);
    faceTarget();
    if (DottieAnimationController* face = animation())
        face->cover();
    quarn::objects::Node* node = creature.getNode();
    // The place of death is read before the creature is hidden and removed, because both the sound
    // and the skull need it.
    const Vector at = node ? node->translationAbsolute() : creature.bodyPosition();
    playSoundAt("sounds.dottie.die", at);

    WorldModel* world = creature.getWorldModel();
    Entity* player = world ? world->getPellix() : nullptr;
    const Vector eye = player && player->getNode() ? player->getNode()->translationAbsolute()
                                                   : Vector(0.0f, 0.0f, 0.0f, 1.0f);
    LevelServices* level = LevelServices::current();
    if (auto* camera = level ? dynamic_cast<quarn::objects::Camera*>(level->getCameraNode()) : nullptr)
        showTypo("typo.dottieskull", "materials.typo.skull", eye, at, *camera);

    if (quarn::objects::Node* scene = creature.getScene())
        scene->hide(true, true);
    if (quarn::physics::Body* body = creature.getBody())
        body->setEnabled(false);
    if (persistence::PlayerProfile* profile = persistence::PlayerProfile::current())
        profile->addStat(pellix::PlayerProgress::STAT_DOTTIES, 1);
    // Removal comes last: the steps above still use the creature's node, scene and body as they
    // are in the world.
    if (world)
        world->removeEntity(&creature);
}

// Undoes the pose, the hiding and the disabled body, but neither puts the creature back into the
// world nor takes back the counted death.
void DottieDisabledState::leave()
{
    Dottie& creature = dottie();
    if (DottieAnimationController* face = animation())
        face->playIdle();
    if (quarn::objects::Node* scene = creature.getScene())
        scene->hide(false, true);
    if (quarn::physics::Body* body = creature.getBody())
        body->setEnabled(true);
}

// ---- cutscene ----

void DottieCutsceneState::enter()
{
    if (DottieAnimationController* face = animation())
        face->playIdle();
}

} // namespace quarn::pebblewick::dottie
