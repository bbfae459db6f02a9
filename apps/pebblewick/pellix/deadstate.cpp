/*
 * Runs the time between a death and the return to a backup. enter() stops the character, hands the
 * body to the ragdoll, queues three delayed tasks and works out a camera boom once; the camera
 * strategy then reads that boom on each update. The rebirth task, a tool press and a finished exit
 * countdown all meet in DeadState::rebirth(), which cancels the queued work before it restores the
 * player. The manner of death must be set before enter(), because the boom is chosen there and not
 * again.
 */
#include "apps/pebblewick/pellix/deadstate.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/rebirth.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/ragdollmodel.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/fadescreentask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/math/quaternion.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix::deadstate {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

Scenario* levelScenario()
{
    LevelServices* services = playerLevel();
    return services ? services->getScenario() : nullptr;
}

Vector worldTranslation(quarn::objects::Node& node)
{
    Vector t = node.matrixAbsolute().translationVector();
    t.w = 1.0f;
    return t;
}

// Keeps w out of the sums and multiples along a ray; pointOf() sets it back to 1 for the result.
Vector withoutW(const Vector& v)
{
    return Vector(v.x, v.y, v.z, 0.0f);
}

Vector pointOf(const Vector& v)
{
    return Vector(v.x, v.y, v.z, 1.0f);
}

// Collects every contact of a probe.
class ProbeCallback : public quarn::physics::Space::CollisionCallback
{
};

} // namespace

DeadState::DeadState(Actor* owner, walkstate::WalkState* walk)
    : PellixState(owner, "DeadState"), m_walkState(walk)
{
    setCameraStrategy(new DeadCameraStrategy(this));
    setInputStrategy(new DeadInputStrategy(this));
    setAnimationStrategy(new DeadAnimationStrategy(this));
    m_occlusionLimit = 0.0f;
}

// A missing player does not block the entry here, but enter() then returns before doing anything.
bool DeadState::canEnter()
{
    const Pellix* player = getPellix();
    return !player || !player->stateIs(Pellix::STATE_TABLE_RESTART);
}

void DeadState::enter()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    playSoundOnNode(player->getScene(), "sounds.pellix.pellixdie");
    stopCharacter();
    launchRagdoll();
    // On the entity node, which holds the model: a never-culled model under
    // a parent culled by its old bounds would still go unseen.
    if (quarn::objects::Node* node = player->getNode())
        node->setCullStrategy(quarn::objects::Node::CULL_NEVER_INCLUDING_CHILDREN);

    // The fade starts at 4 s and lasts 0.5 s, so it is over at 4.5 s, before the rebirth at 5 s.
    // The scenario for it is looked up now, not when the fade runs.
    if (Scheduler* scheduler = player->getScheduler()) {
        scheduler->addTask(new RebirthTask(this), REBIRTH_DELAY);
        scheduler->addTask(new GameOverTypoTask(this), GAME_OVER_DELAY);
        scheduler->addTask(new FadeScreenTask(levelScenario(), 0.0, Scenario::FADE_OUT, FADE_DURATION),
                           FADE_DELAY);
    }
    placeCamera();
}

void DeadState::stopCharacter()
{
    PellixCharacterController* character = getPellix()->getPellixCharacterController();
    if (!character)
        return;
    character->setDriving(false);
    character->setStrafe(0.0f);
    character->setRun(0.0f);
    character->setEnabled(false);
    // The flag is a double negative: false keeps the body's contact response on.
    if (quarn::physics::Body* body = character->getBody())
        body->setContactResponseDisabled(false);
}

void DeadState::launchRagdoll()
{
    Pellix* player = getPellix();
    player->createRagdoll();
    quarn::cal3d::Cal3DAnimationController* cal3d = player->getCal3DAnimationController();
    if (cal3d)
        cal3d->setBoneMode(true);
    RagdollModel* ragdoll = player->getRagdoll();
    quarn::objects::Node* model = player->getScene();
    if (!ragdoll || !model)
        return;
    // leave() clears the built flag along with the physics, so the next death builds the ragdoll
    // anew.
    if (!ragdoll->isBuilt())
        ragdoll->build();
    ragdoll->setBuilt(true);

    Vector velocity(0.0f, 0.0f, 0.0f, 0.0f);
    if (PellixCharacterController* character = player->getPellixCharacterController()) {
        const Vector planar = character->planarMovement();
        const Vector& v = character->getVelocity();
        // The ragdoll starts with the mean of the planar movement and the character's velocity: 4
        // and 2 along x give 3. Without a character it starts at rest.
        velocity = Vector((planar.x + v.x) * 0.5f, (planar.y + v.y) * 0.5f, (planar.z + v.z) * 0.5f, 0.0f);
    }
    // The world matrix carries the model's scale, which is no rotation.
    ragdoll->start(worldTranslation(*model), model->rotationAbsolute(), velocity);
}

void DeadState::placeCamera()
{
    Pellix* player = getPellix();
    PellixCharacterController* character = player->getPellixCharacterController();
    // Has to come first, since both branches below store the camera points as offsets from this
    // position.
    m_deathPosition = pointOf(character ? character->getPosition() : Vector(0.0f, 0.0f, 0.0f));
    quarn::objects::Camera* camera = player->getCamera();
    if (m_mannerOfDeath != MOD_HITBYSTONE) {
        // The camera stays where it was and turns to the body.
        const Vector at = camera ? worldTranslation(*camera) : m_deathPosition;
        // pointOf() sets w to 1 again, whatever the subtraction of two points leaves in it.
        m_cameraPivot = pointOf(at - m_deathPosition);
        m_cameraEye = m_cameraPivot;
        return;
    }
    // Straight up is the fallback when there is no camera or its view has no length.
    Vector d(0.0f, 1.0f, 0.0f, 0.0f);
    if (camera) {
        const Vector view = camera->direction();
        const float length = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
        if (length > 0.0f)
            d = Vector(-view.x / length, -view.y / length, -view.z / length, 0.0f);
    }
    // The boom runs against the view but never downwards. A view of (0.6, -0.8, 0) gives (-0.6,
    // 0.8, 0); a view of (0.6, 0.8, 0) is reversed to (-0.6, -0.8, 0) and then mirrored to the
    // same result.
    d.y = std::fabs(d.y);
    placeStoneDeathCamera(m_deathPosition, d);
    // placeStoneDeathCamera() leaves world points in the members; they become offsets here. w is
    // carried over unchanged, so it stays 1.
    m_cameraPivot = Vector(m_cameraPivot.x - m_deathPosition.x, m_cameraPivot.y - m_deathPosition.y,
                           m_cameraPivot.z - m_deathPosition.z, m_cameraPivot.w);
    m_cameraEye = Vector(m_cameraEye.x - m_deathPosition.x, m_cameraEye.y - m_deathPosition.y,
                         m_cameraEye.z - m_deathPosition.z, m_cameraEye.w);
}

// Samples spheres along the ray in two passes: out of whatever surrounds the origin, then onwards
// for the boom itself. The results are world points in m_cameraEye and m_cameraPivot, so a caller
// that wants offsets must subtract the origin itself. The direction should have unit length, as
// the step, range and boom length are multiplied by it.
void DeadState::placeStoneDeathCamera(const Vector& origin, const Vector& direction)
{
    Pellix* player = getPellix();
    quarn::physics::Space* space =
        player && player->getWorldModel() ? player->getWorldModel()->getPhysicsSpace() : nullptr;
    if (!space && playerLevel())
        space = playerLevel()->getPhysicsSpace();
    ProbeCallback probe;
    const Vector o = withoutW(origin);
    const Vector d = withoutW(direction);
    auto touches = [&](float s) {
        // Without a physics space each sample counts as free, and the boom gets its full length.
        if (!space)
            return false;
        // The probe is reused, so the contacts of the previous sample must go before the next
        // test.
        probe.clear();
        space->sphereTest(probe, pointOf(o + d * s), CAMERA_PROBE_RADIUS);
        return !probe.results().empty();
    };

    float s = 0.0f;
    bool touched = false;
    // The step is added after the test, so s ends one step past the first free sample. With
    // contacts at 0 and 0.5 and free space at 1.0, s is 1.5. If nothing is free, the loop gives up
    // at s = 40.
    do {
        touched = touches(s);
        s += CAMERA_PROBE_STEP;
    } while (touched && s < CAMERA_PROBE_RANGE);
    const Vector p1 = o + d * s;

    float c = CAMERA_BOOM_LENGTH;
    // Goes on from p1 until a contact, the range or the boom length ends it. In free space c
    // reaches 0 after 20 tests: from s = 1.5 the last test is at 11.0 and s leaves the loop as
    // 11.5.
    do {
        touched = touches(s);
        c -= CAMERA_PROBE_STEP;
        s += CAMERA_PROBE_STEP;
    } while (!touched && s < CAMERA_PROBE_RANGE && c > 0.0f);
    // Takes back the step added after the last test, so p2 is the last place tested. In the
    // example the eye is at 11.0 and the pivot at (1.5 + 11.0) / 2 = 6.25.
    s -= CAMERA_PROBE_STEP;
    const Vector p2 = o + d * s;

    m_cameraEye = pointOf(p2);
    m_cameraPivot = pointOf((p1 + p2) * 0.5f);
}

// enter() keeps no pointers to its tasks, so they are removed by type.
void DeadState::cancelTasks()
{
    Pellix* player = getPellix();
    Scheduler* scheduler = player ? player->getScheduler() : nullptr;
    if (!scheduler)
        return;
    scheduler->removeTasksOf<RebirthTask>();
    scheduler->removeTasksOf<GameOverTypoTask>();
    scheduler->removeTasksOf<FadeScreenTask>();
}

void DeadState::rebirth()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    // The reference keeps the player object alive until the rebirth has returned.
    const PellixRefPtr hold(player);
    // A tool press can come well before 5 s; the tasks still waiting would otherwise show the word
    // or fade the screen after the rebirth.
    cancelTasks();
    pellix::rebirth(*player);
}

void DeadState::leave()
{
    Pellix* player = getPellix();
    if (player && player->getWorldModel()) {
        // This state can also be left without rebirth(), so the tasks are cancelled here too.
        cancelTasks();
        if (RagdollModel* ragdoll = player->getRagdoll(); ragdoll && ragdoll->isBuilt()) {
            ragdoll->destroyPhysics();
            ragdoll->setBuilt(false);
        }
        if (quarn::cal3d::Cal3DAnimationController* cal3d = player->getCal3DAnimationController())
            cal3d->setBoneMode(false);
        if (PellixCharacterController* character = player->getPellixCharacterController()) {
            if (quarn::physics::Body* body = character->getBody())
                body->setContactResponseDisabled(false);
            character->setEnabled(true);
        }
    }
    if (playerLevel())
        darkenScreen();
}

DeadCameraStrategy::DeadCameraStrategy(DeadState* owner) : RotationCameraStrategy(owner), m_state(owner)
{
    m_mode = MODE;
}

// The result is in world space. With no model it falls back to the place of death; with no
// animation controller the translation stays zero, and the model's own origin is used.
Vector DeadCameraStrategy::bodyPivot() const
{
    Pellix* player = m_state->getPellix();
    quarn::objects::Node* model = player ? player->getScene() : nullptr;
    if (!model)
        return m_state->getDeathPosition();
    Vector translation(0.0f, 0.0f, 0.0f, 1.0f);
    Quaternion rotation;
    if (quarn::cal3d::Cal3DAnimationController* cal3d = player->getCal3DAnimationController())
        cal3d->getBoneTransform(PIVOT_BONE, translation, rotation);
    return pointOf(model->matrixAbsolute().multiply3(pointOf(translation)));
}

void DeadCameraStrategy::update(double, double)
{
    m_eye = m_state->getCameraEye();
    m_pivot = m_state->getCameraPivot();
    if (m_state->getMannerOfDeath() == MOD_HITBYSTONE) {
        m_lookAt = m_state->getDeathPosition();
        return;
    }
    m_lookAt = bodyPivot();
    Vector toBody = withoutW(m_lookAt - m_eye);
    const float length = std::sqrt(toBody.x * toBody.x + toBody.y * toBody.y + toBody.z * toBody.z);
    // If the eye is exactly at the look-at point, the vector stays zero, which avoids a division
    // by zero and puts the pivot on the eye.
    if (length > 0.0f)
        toBody = toBody * (1.0f / length);
    // The pivot lies 5 units behind the eye, on the side away from the body.
    m_pivot = pointOf(m_eye - toBody * PIVOT_DISTANCE);
}

void DeadInputStrategy::pressTool(bool, bool, bool)
{
    m_state->rebirth();
}

void DeadInputStrategy::exitCountdown(double value)
{
    // The small threshold stands in for a comparison with exactly zero: 0.0 triggers the rebirth,
    // 0.5 does not.
    if (value < COUNTDOWN_END)
        m_state->rebirth();
}

void DeadAnimationStrategy::update(double, double) {}

void RebirthTask::run()
{
    Pellix* player = m_target->getPellix();
    if (player && player->getCurrentState() == m_target)
        m_target->rebirth();
}

// The word is placed from the camera's and the node's world positions at the moment the task runs,
// so later movement of either does not enter into these two points.
void GameOverTypoTask::run()
{
    Pellix* player = m_target->getPellix();
    if (!player || player->getCurrentState() != m_target)
        return;
    quarn::objects::Node* node = player->getNode();
    quarn::objects::Camera* camera = player->getCamera();
    if (!node || !camera)
        return;
    showTypo("typo.gameover", "materials.typo.black", worldTranslation(*camera), worldTranslation(*node),
             *camera);
}

} // namespace quarn::pebblewick::pellix::deadstate
