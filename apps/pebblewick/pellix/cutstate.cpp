/*
 * Runs the laser cut as a timed sweep that ends in the walk state. enter() plans the sweep, lights
 * the beam and schedules a task for the sweep's duration; queueCut() only collects crystals, which
 * the next update() cuts. When the task fires, finish() cuts what is still marked and switches
 * state, while leave() cleans up after both a finished and an interrupted sweep. The marked stones
 * live in the aim state's plan, which the cuts work on directly.
 */
#include "apps/pebblewick/pellix/cutstate.h"

#include <algorithm>
#include <cstdint>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "apps/pebblewick/pellix/cutstrategies.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/cylinder.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::cutstate {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

const char* const TYPO_WORDS[] = {"typo.pseeow", "typo.zot", "typo.fizzle", "typo.smurtle", "typo.gunno"};
// Must match the number of words above, because it is the modulus that keeps the index inside the
// array.
constexpr int TYPO_WORD_COUNT = 5;

// Forces w to 1, the homogeneous form of a position, whatever the vector arithmetic left there.
Vector laserPoint(Vector v)
{
    v.w = 1.0f;
    return v;
}

persistence::PlayerProfile* profileOf(const Pellix& player)
{
    const PlayerProgress* progress = player.getPlayerProgress();
    persistence::PlayerProfile* profile = progress ? progress->getProfile() : nullptr;
    // The profile of the player's own progress wins; the current one is used when the progress or
    // its profile is missing.
    return profile ? profile : persistence::PlayerProfile::current();
}

// One of the five words, by the low half of the generator's next state.
const char* chooseTypoWord()
{
    quarn::math::Random& random = cutRandom();
    random.next();
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(random.getState()));
    // The signed value can be negative, and % keeps the sign, so the count is added before a
    // second %. For -7 the steps give -2, 3 and 3, the fourth word; for 7 they give 2, 7 and 2,
    // the third.
    return TYPO_WORDS[((low % TYPO_WORD_COUNT) + TYPO_WORD_COUNT) % TYPO_WORD_COUNT];
}

quarn::physics::Body* playerBody(const Pellix& player)
{
    // The character controller's body comes first, then the player's own. The result may be null,
    // so update() tests it.
    if (const PellixCharacterController* character = player.getPellixCharacterController())
        if (quarn::physics::Body* body = character->getBody())
            return body;
    return player.getBody();
}

} // namespace

CutState::CutState(Actor* owner, aimstate::AimState* aim, walkstate::WalkState* walk)
    : PellixState(owner, "CutState"), m_aimState(aim), m_walkState(walk)
{
    m_occlusionLimit = OCCLUSION_LIMIT;
    setCameraStrategy(new CutCameraStrategy(this, walk ? walk->getWalkCameraStrategy() : nullptr));
    setInputStrategy(new CutInputStrategy(this));
    setAnimationStrategy(new CutAnimationStrategy(this));
    buildBeam();
}

CutState::~CutState()
{
    // The beam may still hang in the particle scene, which does not end with this state, so it has
    // to be detached here.
    if (m_laserNode && m_laserNode->getParent())
        m_laserNode->getParent()->removeChild(m_laserNode.get());
}

void CutState::buildBeam()
{
    quarn::core::RefPtr<quarn::objects::Cylinder> beam =
        new quarn::objects::Cylinder(BEAM_RADIUS, 10, 1, BEAM_LENGTH, 60);
    if (auto* material =
            quarn::assets::ResourceManager::instance().getResourceAs<materials::DefaultMaterial>("materials.laser"))
        beam->setMaterial(material);
    // The cylinder stands along y about its centre: laid along z from 0
    // to its length.
    m_beamNode = new quarn::objects::Node(beam.get());
    m_beamNode->setName("laserbeam");
    // Half the length moves the centre so that one end sits at the origin: a length of 8 is
    // centred at 4 and spans 0 to 8. The quarter turn about the x axis tips the cylinder from y to
    // z.
    m_beamNode->setTranslationXYZ(0.0f, 0.0f, BEAM_LENGTH * 0.5f);
    m_beamNode->setRotation(Quaternion(Vector(-1.0f, 0.0f, 0.0f), 1.5707964f));
    // Offset and turn stay on the beam node below, so the outer laser node can be placed and
    // turned as if the beam began at its origin.
    quarn::objects::NodeRefPtr holder = new quarn::objects::Node;
    holder->addChild(m_beamNode.get());
    m_laserNode = new quarn::objects::Node;
    m_laserNode->setName("laser");
    m_laserNode->addChild(holder.get());
}

CutAnimationStrategy* CutState::getCutAnimationStrategy() const
{
    // An unchecked cast, valid because the constructor installs this type. Setting another kind of
    // animation strategy would break it; the camera getter relies on the same rule.
    return static_cast<CutAnimationStrategy*>(m_animationStrategy.get());
}

CutCameraStrategy* CutState::getCutCameraStrategy() const
{
    return static_cast<CutCameraStrategy*>(m_cameraStrategy.get());
}

void CutState::enter()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    m_queuedCuts.clear();
    player->setHeading(0.0f);
    CutAnimationStrategy* sweep = getCutAnimationStrategy();
    // Has to come first: the camera set-up and the finish task both take the duration of the
    // planned sweep.
    sweep->planCut();
    getCutCameraStrategy()->setUp(sweep->getDuration());
    showTypo();
    sweep->setActive(true);
    laserOn();
    controllers::AnimationController* animation = player->getPellixAnimationController();
    if (animation)
        animation->playAnimation("", false);
    // Without a scheduler no task ends the sweep, and finish() has to be called from elsewhere.
    if (Scheduler* scheduler = player->getScheduler())
        scheduler->addTask(new FinishBulletTimeTask(this), sweep->getDuration());
    if (PellixCharacterController* character = player->getPellixCharacterController()) {
        character->setStrafe(0.0f);
        character->setRun(0.0f);
    }
    if (animation) {
        animation->setEyeExpression(CUT_EXPRESSION);
        animation->setMouthExpression(CUT_EXPRESSION);
    }
}

void CutState::showTypo()
{
    Pellix* player = getPellix();
    quarn::objects::Camera* camera = player->getCamera();
    quarn::objects::Node* node = player->getNode();
    if (!camera || !node)
        return;
    const Vector from = laserPoint(node->translationAbsolute());
    // The camera's local z axis in world space gives the direction for the word, which gets the
    // player's position and a point one unit along that axis.
    const Vector towardsCamera = camera->rotationAbsolute().rotate(Vector(0.0f, 0.0f, 1.0f));
    pebblewick::showTypo(chooseTypoWord(), "materials.typo.black", from, laserPoint(from + towardsCamera), *camera);
}

void CutState::leave()
{
    m_queuedCuts.clear();
    getCutAnimationStrategy()->setActive(false);
    // Stones still marked after an interrupted cut would otherwise stay frozen.
    if (m_aimState)
        cutmechanics::setStonesHeld(m_aimState->getPlan(), false);
    laserOff();
    // A task left over from a sweep that ended early could fire during a later one and finish it
    // too soon.
    removeFinishTasks();
    Pellix* player = getPellix();
    if (controllers::AnimationController* animation = player ? player->getPellixAnimationController() : nullptr) {
        animation->unarm();
        animation->setEyeExpression(0);
        animation->setMouthExpression(0);
    }
}

void CutState::update(double, double)
{
    Pellix* player = getPellix();
    if (!player)
        return;
    performQueuedCuts();
    // Cutting can end this state, and the checks below must not act on a player already in another
    // one.
    if (player->getCurrentState() != this)
        return;
    quarn::physics::Body* body = playerBody(*player);
    // Being thrown upwards breaks off the cut. This way out bypasses finish(), so stones still
    // marked stay uncut and no finished cut is counted.
    if (body && body->linearVelocity().y > LIFT_SPEED) {
        player->switchToState(Pellix::STATE_WALK);
        return;
    }
    player->checkFallSpeed();
    if (player->getCurrentState() != this)
        return;
    player->reactToStoneContacts();
}

void CutState::laserOn()
{
    Pellix* player = getPellix();
    LevelServices* level = LevelServices::current();
    if (quarn::objects::Node* particles = level ? level->getParticleScene() : nullptr)
        if (m_laserNode->getParent() != particles)
            particles->addChild(m_laserNode.get());
    m_laserActive = true;
    // A sound already running is kept, so repeated calls do not stack loops. laserOff() stops and
    // drops it, which lets the next call start a new one.
    if (!m_laserSound && player) {
        m_laserSound = playSoundOnNode(player->getNode(), "sounds.pellix.laser");
        if (m_laserSound)
            m_laserSound->setLoop(-1);
    }
    if (controllers::EffectController* effects = player ? player->getPellixEffectController() : nullptr) {
        // The rings and glow sit where the beam leaves the tool.
        if (quarn::objects::Node* visuals = effects->getLaserVisuals())
            if (visuals->getParent() != m_laserNode.get())
                m_laserNode->addChild(visuals);
        effects->startCutEffects();
    }
}

void CutState::laserOff()
{
    // The effect visuals attached in laserOn() are children of this node and leave the scene with
    // it.
    if (m_laserNode && m_laserNode->getParent())
        m_laserNode->getParent()->removeChild(m_laserNode.get());
    m_laserActive = false;
    if (m_laserSound) {
        m_laserSound->stop();
        m_laserSound = nullptr;
    }
    Pellix* player = getPellix();
    if (controllers::EffectController* effects = player ? player->getPellixEffectController() : nullptr)
        effects->stopCutEffects();
}

void CutState::removeFinishTasks()
{
    Pellix* player = getPellix();
    if (Scheduler* scheduler = player ? player->getScheduler() : nullptr)
        scheduler->removeTasksIf([this](BaseTask& task) {
            // Other tasks in the scheduler stay, including finish tasks that belong to another
            // state object.
            auto* finish = dynamic_cast<FinishBulletTimeTask*>(&task);
            return finish && finish->getTarget() == this;
        });
}

void CutState::queueCut(Crystal* crystal)
{
    if (!crystal)
        return;
    // A crystal queued twice would be cut again after its pieces had taken its place.
    for (const CrystalRefPtr& queued : m_queuedCuts)
        if (queued.get() == crystal)
            return;
    m_queuedCuts.push_back(crystal);
}

void CutState::performQueuedCuts()
{
    if (!m_aimState)
        return;
    // Taken out first: a cut may end the state, which empties the queue.
    std::vector<CrystalRefPtr> queued;
    // Crystals queued while these are being cut land in the emptied member and wait for the next
    // call.
    queued.swap(m_queuedCuts);
    const cutmechanics::CutTools tools = m_aimState->cutTools();
    for (const CrystalRefPtr& crystal : queued)
        cutmechanics::cutCrystal(m_aimState->getPlan(), tools, crystal.get());
}

void CutState::finish()
{
    Pellix* player = getPellix();
    // Makes a late or repeated call harmless: once the state has been left, nothing is cut or
    // counted.
    if (!player || player->getCurrentState() != this)
        return;
    // Keeps this object alive through the cuts and the state switch, during which other references
    // to it may go.
    const PellixStateRefPtr self(this);
    // Queued crystals go first, so that the pass below deals with those still marked afterwards.
    performQueuedCuts();
    if (m_aimState && !m_aimState->getPlan().m_markedStones.empty()) {
        cutmechanics::cutRemainingStones(m_aimState->getPlan(), m_aimState->cutTools());
        getCutAnimationStrategy()->setActive(false);
    }
    if (persistence::PlayerProfile* profile = profileOf(*player))
        profile->addStat(STAT_FINISHED_CUTS, 1);
    // Comes last because the switch runs leave(), which empties the queue, releases held stones
    // and turns the laser off.
    player->switchToState(Pellix::STATE_WALK);
}

void FinishBulletTimeTask::run()
{
    if (m_target)
        m_target->finish();
}

} // namespace quarn::pebblewick::pellix::cutstate
