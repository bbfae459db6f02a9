/*
 * Takes control from the player while a script runs and hands it back afterwards. enter() swaps
 * the input controllers and hides the radio's song bubble, update() walks the character towards
 * the follow target and still checks for deadly falls and stones, and leave() swaps the input back
 * and resets face, camera and scenario. Stage, scenario and radio are looked up through the active
 * level at each use, and steps whose lookup gives null are skipped. The saved bubble flag ties
 * enter() to leave(), so the two must run as a pair.
 */
#include "apps/pebblewick/pellix/cutscenestate.h"

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/followtarget.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::cutscenestate {

using quarn::math::Vector;

namespace {

settings::ControlledStage* activeLevel()
{
    settings::StageControl* control = settings::StageControl::instance();
    return control ? control->getActiveLevel() : nullptr;
}

Stage* activeStage()
{
    // Casting null gives null, so a missing level and a level that is not a Stage look the same to
    // the caller.
    return dynamic_cast<Stage*>(activeLevel());
}

Scenario* levelScenario()
{
    auto* level = dynamic_cast<LevelServices*>(activeLevel());
    return level ? level->getScenario() : nullptr;
}

soundsystem::Radio* levelRadio()
{
    settings::ControlledStage* level = activeLevel();
    soundsystem::SoundSystem* sounds = level ? level->getSoundSystem() : nullptr;
    return sounds ? sounds->getRadio() : nullptr;
}

void enableInput(int identifier, bool enable)
{
    if (Stage* stage = activeStage())
        stage->enableInputController(identifier, enable);
}

} // namespace

CutSceneState::CutSceneState(Actor* owner, walkstate::WalkState* walk) : PellixState(owner, "CutSceneState")
{
    if (walk) {
        setCameraStrategy(walk->getCameraStrategy());
        setAnimationStrategy(walk->getAnimationStrategy());
    }
    // The input strategy is the one not taken from the walk state: a plain base object stands in
    // for it.
    setInputStrategy(new strategies::InputStrategy);
    m_occlusionLimit = 0.0f;
}

bool CutSceneState::canEnter()
{
    // Without a player there is no state that could forbid entry, so the answer is yes.
    const Pellix* player = getPellix();
    return !player || !(player->stateIs(Pellix::STATE_DEAD) || player->stateIs(Pellix::STATE_TABLE_RESTART));
}

void CutSceneState::setFollowTarget(quarn::objects::Node* node)
{
    // The reference keeps the node alive during the walk. Replacing one node by another leaves the
    // forward input alone; only null clears it.
    m_followTarget = node;
    if (!m_followTarget)
        stopWalking();
}

void CutSceneState::stopWalking()
{
    Pellix* player = getPellix();
    if (PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr)
        character->setForwardInput(0.0f);
}

void CutSceneState::update(double, double dt)
{
    Pellix* player = getPellix();
    if (!player)
        return;
    // The checks below can kill the player and change its state, so this reference keeps the
    // object valid until update() returns.
    const PellixRefPtr hold(player);
    // A true result ends the walk: the target is dropped, so the next update does not walk again.
    // The follow speed stays for the next target.
    if (m_followTarget && FollowTarget::walk(*player, *m_followTarget, m_followSpeed, dt)) {
        m_followTarget = nullptr;
        stopWalking();
    }
    player->checkFallSpeed();
    // A fall that killed the player has left this state already.
    if (player->getCurrentState() != this)
        return;
    // A light hit does not knock the player about during a cutscene.
    if (player->checkCrystalContacts(1.0f) == 2)
        player->die(deadstate::MOD_HITBYSTONE);
}

void CutSceneState::enter()
{
    Pellix* player = getPellix();
    if (PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr) {
        character->setRun(0.0f);
        character->setStrafe(0.0f);
    }
    if (auto* animation =
            player ? dynamic_cast<controllers::AnimationController*>(player->getAnimationController())
                   : nullptr)
        animation->setJumpKind(controllers::AnimationController::JUMP_NONE);

    enableInput(stage::INPUT_PELLIX, false);
    enableInput(stage::INPUT_LEVEL, false);
    enableInput(stage::INPUT_CUTSCENE, true);

    if (soundsystem::Radio* radio = levelRadio()) {
        // Read before it is overwritten. A second enter() without a leave() between would save the
        // true set here, and the bubble would then stay hidden.
        m_savedBubbleFlag = radio->isSongBubbleHidden();
        radio->setSongBubbleHidden(true);
    }
    // A target set before entry is dropped, so a script has to set its own after the state is
    // entered.
    m_followTarget = nullptr;
}

void CutSceneState::leave()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    // Velocity and all four inputs are cleared so that no motion from the cutscene carries over
    // into the next state.
    if (quarn::physics::Body* body = player->getBody())
        body->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
    if (PellixCharacterController* character = player->getPellixCharacterController()) {
        character->setRun(0.0f);
        character->setStrafe(0.0f);
        character->setForwardInput(0.0f);
        character->setSideInput(0.0f);
    }
    restoreFace();
    restoreCamera();

    // The reverse of the order in enter(): the cutscene's input goes off before the other two come
    // back, so they are not enabled together.
    enableInput(stage::INPUT_CUTSCENE, false);
    enableInput(stage::INPUT_LEVEL, true);
    enableInput(stage::INPUT_PELLIX, true);

    // The antagonist turns to the player again once the script lets go.
    if (WorldModel* world = player->getWorldModel()) {
        const WorldModel::EntityList& ghorms = world->getEntitiesOfType(entitytypes::GHORM);
        // Only the first entity of the type is turned; the list is tested first because front()
        // needs an element.
        auto* ghorm = ghorms.empty() ? nullptr : dynamic_cast<Actor*>(ghorms.front());
        if (auto* animation =
                ghorm ? dynamic_cast<ActorAnimationController*>(ghorm->getAnimationController()) : nullptr)
            animation->setLookAtTarget(player->getNode(), 1);
    }

    restoreScenario();
    if (soundsystem::Radio* radio = levelRadio())
        radio->setSongBubbleHidden(m_savedBubbleFlag);
    m_followTarget = nullptr;
}

void CutSceneState::restoreFace()
{
    // Needs a player: leave() has returned already if there is none.
    Pellix* player = getPellix();
    auto* animation = dynamic_cast<ActorAnimationController*>(player->getAnimationController());
    if (!animation)
        return;
    // Null when the player has some other actor controller. That kind takes expressions by name,
    // and an empty name clears them, while this one takes numbers.
    auto* own = dynamic_cast<controllers::AnimationController*>(animation);
    if (own)
        own->setMouthExpression(0);
    else
        animation->setMouthExpression(std::string());
    // Speech stops.
    animation->say(std::string());
    if (own)
        own->setEyeExpression(0);
    animation->setLookAtTarget(nullptr, 0);
    if (own) {
        own->setGogglesDown(true);
        own->setEyeExpression(0);
    } else {
        animation->setEyeExpression(std::string());
    }
    // Looping and pervasive animations stop.
    animation->playAnimation(std::string(), false);
}

void CutSceneState::restoreCamera()
{
    Pellix* player = getPellix();
    controllers::CameraController* camera = player->getCameraController();
    if (!camera)
        return;
    // Set whether or not the script changed them, so the controller ends up running on the
    // player's own camera.
    camera->setEnabled(true);
    if (quarn::objects::Camera* node = player->getCamera())
        camera->setControllable(node);
}

void CutSceneState::restoreScenario()
{
    Scenario* scenario = levelScenario();
    if (!scenario)
        return;
    // Keeps the scenario alive to the last call, whatever references its cleared tasks and
    // controllers let go.
    const ScenarioRefPtr hold(scenario);
    scenario->clearScheduler(false);
    scenario->hideFullscreenImage();
    scenario->removeControllers();
    // Shown at once and no longer wanted: the bar controller slides them out.
    if (BarController* bars = scenario->getBarController()) {
        // Bars caught half way in get the height they have reached: with 40 of 100 shown, the
        // height becomes 40, and they leave from there.
        bars->setBarHeight(bars->getShownHeight());
        bars->setShown(false);
    }
    scenario->setFrozen(false);
}

} // namespace quarn::pebblewick::pellix::cutscenestate
