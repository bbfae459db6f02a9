/*
 * Builds the player on entering a level, drives it each frame and takes it out again. addToWorld
 * loads the model, then makes the HUD, states, material and controllers in an order where later
 * steps use what earlier ones stored. Each update passes through the HUD, the input, the current
 * state and the actor, and only then spends a remembered jump press. Death, daze and walking are
 * all entries of one state table, reached by index. The progress, shared by reference count, tells
 * the animation controller about items, so that listener has to be removed before either goes
 * away.
 */
#include "apps/pebblewick/pellix/pellix.h"

#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/ghorm/ghormportal.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/cutscenestate.h"
#include "apps/pebblewick/pellix/cutstate.h"
#include "apps/pebblewick/pellix/buggystate.h"
#include "apps/pebblewick/pellix/confusedstate.h"
#include "apps/pebblewick/pellix/followstate.h"
#include "apps/pebblewick/pellix/freecamerastate.h"
#include "apps/pebblewick/pellix/freeflystate.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/deadstate.h"
#include "apps/pebblewick/pellix/duzovevezustate.h"
#include "apps/pebblewick/pellix/ragdollmodel.h"
#include "apps/pebblewick/pellix/restartstate.h"
#include "apps/pebblewick/pellix/rocketstate.h"
#include "apps/pebblewick/pellix/ropestate.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vectortext.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;

namespace {

settings::SettingsRegistry& playerSettings()
{
    return kernel::Settings::registryMutable();
}

// The stage of the active level, whose input controllers the player's joins.
Stage* activeStage()
{
    settings::StageControl* control = settings::StageControl::instance();
    // Null when there is no stage control, no active level, or an active level that is not a
    // Stage; callers then skip joining or leaving the input list.
    return control ? dynamic_cast<Stage*>(control->getActiveLevel()) : nullptr;
}

// Sensitivities between their settings' bounds by the player's choice in
// percent, and the mouse inversion.
void tuneInput(controllers::InputController& input)
{
    const settings::SettingsRegistry& registry = playerSettings();
    // The choice is a percentage turned into a fraction: 50 becomes 0.5, and with bounds of 2 and
    // 6 the sensitivity is 2 + (6 - 2) * 0.5 = 4. A choice outside 0 to 100 is not clamped and
    // lands outside the bounds.
    const float choice = static_cast<float>(registry.getIntValue("input.sensitivity")) * 0.01f;
    auto between = [&registry, choice](const char* low, const char* high) {
        const float minimum = registry.getFloatValue(low);
        return minimum + (registry.getFloatValue(high) - minimum) * choice;
    };
    input.setMouseSensitivity(between("input.mouseMin", "input.mouseMax"));
    input.setJoystickSensitivity(between("input.joystickMin", "input.joystickMax"));
    input.setInvertMouse(registry.getBoolValue("input.invertMouse"));
}

// The progress is counted too: a script or a save point may still hold it
// when the player drops it, so the player holds a reference rather than
// deleting it outright.
PlayerProgress* holdProgress(PlayerProgress* progress)
{
    // Takes the player's own reference, which releaseProgress later gives back. Null passes
    // through unchanged.
    if (progress)
        progress->addReference();
    return progress;
}

PlayerProgress* cloneProgress(const PlayerProgress* progress)
{
    // The copy is a separate object with a reference of its own, so a cloned player collects
    // progress without changing the source's.
    return progress ? holdProgress(new PlayerProgress(*progress)) : nullptr;
}

void releaseProgress(PlayerProgress* progress)
{
    if (progress)
        progress->release();
}

void setDepthState(quarn::graphics::Material* material, quarn::graphics::DepthBufferState* state)
{
    // Sub-meshes may have no material, and a material may have no shader; both are passed over.
    // The state is set on the shader, so whatever else draws with that same shader gets it too.
    if (!material)
        return;
    if (quarn::graphics::Shader* shader = material->shader())
        shader->setDepthBufferState(state);
}

} // namespace

// The list serves only the check for missing settings. The values themselves are read by literal
// key in addToWorld and readSettings, so a new tuning value needs its key here as well as a read
// there. The input keys used by tuneInput are not part of it.
const std::vector<std::string>& Pellix::tuningKeys()
{
    static const std::vector<std::string> keys = {
        "pellix.laser.range",
        "pellix.jumpTriggerThreshold",
        "pellix.direction",
        "pellix.minimumSlope",
        "pellix.maximumSlope",
        "pellix.maximumSlideVelocity",
        "pellix.maximumVerticalVelocity",
        "pellix.gravity",
        "pellix.jumpImpulse",
        "pellix.stepSpeed",
        "pellix.walkSpeed",
        "pellix.runSpeed",
        "pellix.stepOffset",
        "pellix.walkOffset",
        "pellix.runOffset",
        "pellix.stepDuration",
        "pellix.walkDuration",
        "pellix.runDuration",
        "pellix.walkEase",
        "pellix.slideAfter",
        "pellix.maximumFallSpeed",
    };
    return keys;
}

// The pointer is given its copy and release functions here, so copying the player clones the
// progress and dropping it gives up one reference instead of deleting the object.
Pellix::Pellix() : m_playerProgress(holdProgress(new PlayerProgress), &cloneProgress, &releaseProgress) {}

// The HUD, camera, material, ragdoll and the controllers held by this class start null in the
// copy; addToWorld makes them or looks them up for the copy itself. A pending jump press is copied
// along with its threshold.
Pellix::Pellix(const Pellix& other)
    : Actor(other), m_maximumFallSpeed(other.m_maximumFallSpeed), m_range(DEFAULT_RANGE),
      m_jumpTriggerThreshold(other.m_jumpTriggerThreshold), m_jumpRequestTime(other.m_jumpRequestTime),
      m_playerProgress(other.m_playerProgress), m_heading(other.m_heading)
{
}

// After removeFromWorld the progress is already null and nothing is left to do here. This covers a
// player destroyed without having been removed first.
Pellix::~Pellix()
{
    // A progress someone else still holds must not call a listener that
    // goes with the player.
    if (m_playerProgress)
        if (controllers::AnimationController* animation = getPellixAnimationController())
            m_playerProgress->removeListener(animation);
}

// ---- the world ----

void Pellix::addToWorld(LevelServices* stage)
{
    const settings::SettingsRegistry& registry = playerSettings();
    // A missing key is only reported; loading goes on and the value reads as 0.
    for (const std::string& key : tuningKeys())
        if (!registry.hasValue(key))
            QUARN_LOG(LOG_WARNING) << "Pellix: setting " << key << " is missing and reads as 0" << std::endl;

    m_camera = stage ? dynamic_cast<quarn::objects::Camera*>(stage->getCameraNode()) : nullptr;
    m_range = registry.getFloatValue("pellix.laser.range");
    m_jumpTriggerThreshold = registry.getFloatValue("pellix.jumpTriggerThreshold");

    // The scene comes first because the material is applied to its node and createControllers
    // shifts it.
    loadScene("pellix");
    if (Node* node = getNode())
        node->setName(getName());
    createScheduler(stage);
    createHud();
    createStates(stage);
    // Has to run before createControllers, which hands m_material to the effect controller.
    applyMaterial(stage ? stage->getStageRenderPass() : nullptr);
    createControllers(stage);
    // Has to follow createControllers: the tuning goes into the character controller made there,
    // and without one those values are skipped.
    readSettings();

    setName("pellix");
    if (Node* node = getNode())
        node->setName("pellix");
    // The script runs once the states, controllers and tuning are in place, so what it changes is
    // not overwritten by the setup above.
    runInitScript();
    Node* root = stage ? stage->getSceneRoot() : nullptr;
    // A node that already has a parent stays where it is, so a player placed elsewhere in the
    // scene is not moved under the root.
    if (Node* node = getNode(); node && !node->getParent() && root)
        root->addChild(node);
    if (m_cameraController)
        m_cameraController->applyZoom();
}

// The order of construction matters: walk has to exist before the states that take it, and aim
// before cut, which takes both.
void Pellix::createStates(LevelServices* stage)
{
    // Each state is stored at its index, in this order, as it is built:
    // walk (4); aim (1, walk); cut (2, aim, walk); rope (3, walk); dead (5,
    // walk); buggy (6); follow (9); confused (10, walk); free fly (8); free
    // camera (7); rocket (0, walk); duzovev ezu (11, stage); cutscene (12,
    // walk); restart (13, walk). States given the walk state return to it.
    auto* walk = new walkstate::WalkState(this);
    createState(STATE_WALK, walk);
    auto* aim = new aimstate::AimState(this, walk);
    createState(STATE_AIM, aim);
    createState(STATE_CUT, new cutstate::CutState(this, aim, walk));
    createState(STATE_ROPE, new ropestate::RopeState(this, walk));
    createState(STATE_DEAD, new deadstate::DeadState(this, walk));
    createState(STATE_BUGGY, new buggystate::BuggyState(this));
    createState(STATE_FOLLOW, new followstate::FollowState(this));
    createState(STATE_CONFUSED, new confusedstate::ConfusedState(this, walk));
    createState(STATE_FREEFLY, new freeflystate::FreeFlyState(this));
    createState(STATE_FREECAMERA, new freecamerastate::FreeCameraState(this));
    createState(STATE_ROCKET, new rocketstate::RocketState(this, walk));
    createState(STATE_DUZOVEVEZU, new duzovevezustate::DuzovevEzuState(this, stage));
    createState(STATE_CUTSCENE, new cutscenestate::CutSceneState(this, walk));
    createState(STATE_TABLE_RESTART, new restartstate::RestartState(this, walk));
    // Walk is entered before createControllers has run. On a first entry into a world the input
    // and camera controllers are therefore still null, and the code that enters walk has to cope
    // with that.
    switchToState(STATE_WALK);
}

void Pellix::createControllers(LevelServices* stage)
{
    // findCal3DAnimationController makes the actor's animation and effect
    // controllers; the player's own replace both below.
    findCal3DAnimationController();

    // The world model's physics space is preferred and the stage's is the fallback. With neither,
    // the character controller is built with a null space.
    quarn::physics::Space* space = getWorldModel() ? getWorldModel()->getPhysicsSpace() : nullptr;
    if (!space && stage)
        space = stage->getPhysicsSpace();
    setCharacterController(new PellixCharacterController(this, space));
    setupCharacter(1.3f, 0.5f);

    // The player's own animation controller replaces the actor's, as the
    // only controller of the model; it hears of items from the progress.
    controllers::AnimationControllerRefPtr animation = new controllers::AnimationController(this);
    // The progress is given a plain pointer to the controller, hence the matching removeListener
    // in removeFromWorld and in the destructor.
    if (m_playerProgress)
        m_playerProgress->addListener(animation.get());
    setAnimationController(animation.get());
    if (quarn::cal3d::Cal3DAnimationController* cal3d = getCal3DAnimationController()) {
        // Clears out what findCal3DAnimationController attached, so that two controllers do not
        // drive the same model.
        cal3d->removeAllControllers();
        cal3d->addController(animation.get());
    }

    // Lowers the model by 0.15 against its parent while x and z stay: a y of 0 becomes -0.15. The
    // body and the character are not moved by this.
    if (Node* scene = getScene()) {
        const Vector& t = scene->getTranslation();
        scene->setTranslationXYZ(t.x, t.y - 0.15f, t.z);
    }

    // The camera controllers are made even without a camera, so their getters work after setup;
    // only attaching them needs one.
    m_cameraController = new controllers::CameraController(this);
    if (m_camera)
        m_camera->addController(m_cameraController.get());
    m_cameraShakeController = new CameraShakeController(stage ? stage->getUniformManager() : nullptr);
    if (m_camera)
        m_camera->addController(m_cameraShakeController.get());
    m_inputController = new controllers::InputController(this);
    // The sensitivities are read here once. A change of the settings during the level does not
    // reach the controller through this class.
    tuneInput(*m_inputController);
    if (Stage* level = activeStage())
        level->addInputController(m_inputController.get());
    controllers::EffectControllerRefPtr effects = new controllers::EffectController(this);
    // The material is null here if applyMaterial did not find it.
    effects->bindMaterial(m_material.get());
    setEffectController(effects.get());
}

void Pellix::createHud() { m_hud = new Hud(this); }

void Pellix::readSettings()
{
    const settings::SettingsRegistry& registry = playerSettings();
    if (PellixCharacterController* character = getPellixCharacterController()) {
        auto f = [&registry](const char* key) { return registry.getFloatValue(key); };
        // The text of the setting is parsed as a vector; the zero direction is the fallback handed
        // to the parser.
        character->setDirection(quarn::core::fromString<Vector>(registry.getValue("pellix.direction"),
                                                                Vector(0.0f, 0.0f, 0.0f, 1.0f)));
        character->setMinimumSlope(f("pellix.minimumSlope"));
        character->setMaximumSlope(f("pellix.maximumSlope"));
        character->setMaximumSlideVelocity(f("pellix.maximumSlideVelocity"));
        character->setMaximumVerticalVelocity(f("pellix.maximumVerticalVelocity"));
        character->setGravity(f("pellix.gravity"));
        character->setJumpImpulse(f("pellix.jumpImpulse"));
        character->setStepSpeed(f("pellix.stepSpeed"));
        character->setWalkSpeed(f("pellix.walkSpeed"));
        character->setRunSpeed(f("pellix.runSpeed"));
        character->setStepOffset(f("pellix.stepOffset"));
        character->setWalkOffset(f("pellix.walkOffset"));
        character->setRunOffset(f("pellix.runOffset"));
        character->setStepDuration(f("pellix.stepDuration"));
        character->setWalkDuration(f("pellix.walkDuration"));
        character->setRunDuration(f("pellix.runDuration"));
        character->setWalkEase(f("pellix.walkEase"));
        character->setSlideAfter(f("pellix.slideAfter"));
        // The curves are computed from the speeds, offsets and durations set above, so this has to
        // come after all of them. Without it the controller would go on using the curves its
        // constructor built from the defaults.
        character->buildSpeedCurves();
    }
    // Read even without a character controller. It replaces any earlier setMaximumFallSpeed, and a
    // missing key gives 0, at which any vertical speed counts as a deadly fall in checkFallSpeed.
    m_maximumFallSpeed = registry.getFloatValue("pellix.maximumFallSpeed");
    // Only the node's first child is made a shadow caster; children added later or behind it keep
    // their own mode.
    if (Node* node = getNode())
        if (!node->getChildren().empty())
            node->getChildren().front()->setShadowMode(Node::SHADOW_CASTER);
}

void Pellix::removeFromWorld(LevelServices* stage)
{
    // Keeps the player alive to the end of the method, as leaving the world may drop the last
    // outside reference while members are still needed below.
    const PellixRefPtr self(this);
    if (m_playerProgress)
        if (controllers::AnimationController* animation = getPellixAnimationController())
            m_playerProgress->removeListener(animation);
    // Gives up the player's reference only; other holders keep the object. It comes after removing
    // the listener, which needs the pointer. From here on getPlayerProgress returns null and die
    // falls back to the current profile.
    m_playerProgress.reset();
    Actor::removeFromWorld(stage);
    if (Node* hudNode = m_hud ? m_hud->getNode() : nullptr)
        if (Node* parent = hudNode->getParent())
            parent->removeChild(hudNode);
    // Undoes the attaching in createControllers. The camera and the stage belong to the level, and
    // would otherwise go on holding controllers of a player that has left.
    if (m_camera && m_cameraController)
        m_camera->removeController(m_cameraController.get());
    if (m_camera && m_cameraShakeController)
        m_camera->removeController(m_cameraShakeController.get());
    if (Stage* level = activeStage(); level && m_inputController)
        level->removeInputController(m_inputController.get());
    m_inputController = nullptr;
    m_cameraController = nullptr;
}

void Pellix::applyMaterial(renderer::LevelRenderPass*)
{
    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    // Loads the material on first use. If it is missing or of another type, the warning below is
    // logged and the model keeps the materials it came with.
    if (quarn::assets::Resource* resource = resources.getResource("materials.pellix"))
        if (!resource->isLoaded())
            resource->ensureLoaded();
    m_material = resources.getResourceAs<materials::DefaultMaterial>("materials.pellix");
    if (!m_material) {
        QUARN_LOG(LOG_WARNING) << "Pellix: no material materials.pellix" << std::endl;
        return;
    }
    if (Node* node = getNode())
        materials::applyMaterial(*m_material, *node, true);

    // Without a display (tests, tools) there is nothing to draw with.
    Node* scene = getScene();
    quarn::objects::Visual* visual = scene ? scene->getVisual() : nullptr;
    if (!visual || !quarn::graphics::Display::displayCreated())
        return;
    // One depth state is shared by the visual's own material and those of its sub-meshes, so a
    // later change to that state object affects the whole model.
    quarn::core::RefPtr<quarn::graphics::DepthBufferState> depth =
        quarn::graphics::Display::instance().createDepthBufferState();
    setDepthState(visual->getMaterial(), depth.get());
    for (const auto& subMesh : visual->getSubMeshes())
        setDepthState(subMesh->getMaterial(), depth.get());
}

// ---- the frame ----

void Pellix::update(double time, double dt)
{
    // Keeps the player alive for the whole frame: input, a state or the actor's update may take it
    // out of the world, and members are still read afterwards.
    const PellixRefPtr self(this);
    if (m_hud)
        m_hud->update(time, dt);
    // Input goes before the state, so a state already sees this frame's input. A disabled
    // controller is skipped, and the rest of the frame runs on.
    if (m_inputController && m_inputController->isEnabled())
        m_inputController->update(time, dt);
    if (ActorState* state = getCurrentState())
        state->update(time, dt);
    Actor::update(time, dt);

    ActorCharacterController* character = getCharacterController();
    // A press is remembered for the threshold. Pressed at 10.0 with a threshold of 0.5, it still
    // counts at 10.3 when the player lands, but no longer at 10.5. The air time test also lets a
    // player who has just walked off an edge jump.
    if (character && m_jumpRequestTime + m_jumpTriggerThreshold > time &&
        character->getAirTime() < JUMP_AIR_TIME) {
        jump();
        // Spends the press so that it gives one jump: the sum tested above becomes 0, which is not
        // greater than any time from 0 upward.
        m_jumpRequestTime = -m_jumpTriggerThreshold;
    }
}

void Pellix::jump()
{
    if (controllers::AnimationController* animation = getPellixAnimationController())
        animation->playJump();
    PellixCharacterController* character = getPellixCharacterController();
    // Tested again because jump is public and can be called without going through update. Written
    // as a negated less-than, it also refuses an air time that is not a number.
    if (!character || !(character->getAirTime() < JUMP_AIR_TIME))
        return;
    // The second value is how long gravity stays off; a jump has none (the
    // level's clock there kept a late jump rising for as long as the level
    // had run).
    character->jump(1.0f, 0.0);
    // Marks the button as held from the start of the jump. This class does not clear the mark
    // again.
    character->setJumpHeld(true);
}

void Pellix::reactToStoneContacts()
{
    // A result of 1 dazes and 2 kills; every other result leaves the state alone.
    switch (checkCrystalContacts(1.0f)) {
    case 1:
        switchToState(STATE_CONFUSED);
        break;
    case 2:
        die(deadstate::MOD_HITBYSTONE);
        break;
    default:
        break;
    }
}

void Pellix::checkFallSpeed()
{
    ActorCharacterController* character = getCharacterController();
    if (!character)
        return;
    Vector up = character->getRotationAxis();
    // Normalising also returns the old length, so an axis of length zero, which gives no up
    // direction, ends the check here.
    if (up.normalize() <= 0.0f)
        return;
    // Only the part of the velocity along the up axis counts. With up (0, 1, 0) and velocity (30,
    // -41, 0) the vertical part is 41 long, which is over the default limit of 40 and kills; the
    // 30 sideways plays no part.
    const Vector vertical = up * character->getVelocity().dot(up);
    if (vertical.length() > m_maximumFallSpeed)
        die(deadstate::MOD_ENDLESSFALL);
}

bool Pellix::ignoresCrystal(const Entity& crystal) const
{
    // Outside the aim state no crystal is exempt, even one the player has just let go of.
    if (!stateIs(STATE_AIM))
        return false;
    const auto* aim = dynamic_cast<const PellixState*>(getCurrentState());
    return aim && aim->holdsCrystal(crystal);
}

// ---- states ----

PellixState* Pellix::getPellixState(std::int32_t index) const
{
    // Null both for an index without a state and for a state that is not a PellixState.
    return dynamic_cast<PellixState*>(getState(index));
}

PellixState* Pellix::switchToState(std::int32_t index)
{
    ActorState* state = getState(index);
    if (!state) {
        QUARN_LOG(LOG_WARNING) << "Pellix: no state at index " << index << "; staying in "
                               << (getCurrentState() ? getCurrentState()->getName() : "none") << std::endl;
        return nullptr;
    }
    // The result can be null even after a switch, if what switchState returns is not a
    // PellixState. Null alone therefore does not prove that the entry was missing.
    return dynamic_cast<PellixState*>(switchState(state));
}

void Pellix::die(deadstate::MannerOfDeath manner)
{
    // Switching the state or stopping the cutscene may lead to the player being dropped, so a
    // reference is held until the method ends.
    const PellixRefPtr self(this);
    ActorState* dead = getState(STATE_DEAD);
    if (dead) {
        // The manner has to be stored before switchState, because the dead state reads it on
        // entering. A dead state that is no such store is still entered, only without the manner.
        if (auto* store = dynamic_cast<deadstate::MannerOfDeathStore*>(dead))
            store->setMannerOfDeath(manner);
        switchState(dead);
    } else {
        QUARN_LOG(LOG_WARNING) << "Pellix: no dead state; death by manner " << manner << " ignored"
                               << std::endl;
    }
    // A death counts even when the player was dead already or cannot die yet.
    persistence::PlayerProfile* profile =
        m_playerProgress ? m_playerProgress->getProfile() : persistence::PlayerProfile::current();
    if (profile)
        profile->addStat(STAT_DEATHS, 1);
    // Without a dead state the player lives on, so the death is counted but a running cutscene is
    // left to play.
    if (!dead)
        return;
    LevelServices* level = LevelServices::current();
    if (Scenario* scenario = level ? level->getScenario() : nullptr)
        scenario->stopCutscene(false);
}

void Pellix::createRagdoll()
{
    LevelServices* level = LevelServices::current();
    // Replaces an earlier ragdoll. Without a current level the new one gets a null physics space.
    m_ragdoll = new RagdollModel(getScene(), level ? level->getPhysicsSpace() : nullptr);
    if (quarn::cal3d::Cal3DAnimationController* cal3d = getCal3DAnimationController()) {
        // The handler has to be set before visitBones, which then goes over the bones with this
        // ragdoll as their handler.
        cal3d->setBoneHandler(m_ragdoll.get());
        cal3d->visitBones();
    }
}

void Pellix::setHeading(float angle)
{
    // The rotation is set, not added: calling this twice with 0.5 leaves the model at 0.5 radians
    // about the y axis. The angle is remembered even when there is no scene to turn.
    if (Node* scene = getScene())
        scene->setRotation(Quaternion(Vector(0.0f, 1.0f, 0.0f), angle));
    m_heading = angle;
}

void Pellix::jumpToPortal(int number)
{
    Entity* portal = GhormPortal::findPortal(getWorldModel(), number);
    if (!portal)
        return;
    LevelServices* level = LevelServices::current();
    Scheduler* scheduler = level ? level->getLevelScheduler() : nullptr;
    // The level's scheduler is preferred; the actor's own stands in when there is no level or it
    // has none. With neither, the beam does not happen.
    if (!scheduler)
        scheduler = getScheduler();
    // The task holds references to the player and the portal, so both outlive the 0.9 delay. The
    // portal's place is read when the task runs, not here.
    if (scheduler)
        scheduler->addTask(new BeamTask(this, portal), PORTAL_BEAM_DELAY);
}

PellixCharacterController* Pellix::getPellixCharacterController() const
{
    // The actor stores its controllers by base type. This cast, like the two below, gives null
    // when none is set or when it is not the player's own kind, so callers have to test the
    // result.
    return dynamic_cast<PellixCharacterController*>(getCharacterController());
}

controllers::AnimationController* Pellix::getPellixAnimationController() const
{
    return dynamic_cast<controllers::AnimationController*>(getAnimationController());
}

controllers::EffectController* Pellix::getPellixEffectController() const
{
    return dynamic_cast<controllers::EffectController*>(getEffectController());
}

// ---- beaming ----

void BeamTask::run()
{
    // The body is looked up when the task runs, since the player may have lost it during the
    // delay. Without a body or a portal nothing is changed.
    quarn::physics::Body* body = m_player ? m_player->getBody() : nullptr;
    if (!body || !m_portal)
        return;
    Vector position;
    // A portal is an invisible trigger: it has its place but no body or node.
    if (auto* portal = Entity::entityCast<GhormPortal>(m_portal.get()))
        position = portal->getPosition();
    else if (quarn::physics::Body* portalBody = m_portal->getBody())
        position = portalBody->position();
    else if (Node* node = m_portal->getNode())
        position = node->getTranslation();
    else
        return;
    // Reached only once a place was found, so a portal without one leaves the player untouched.
    // Clearing both velocities keeps a fall or spin from before the beam from carrying on at the
    // portal.
    body->setPosition(position);
    body->setOrientation(Quaternion::IDENTITY);
    body->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
    body->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
    // The character moves the body from where it believes it stands: it
    // must stand at the portal too, or its next step would pull the body
    // back.
    if (ActorCharacterController* character = m_player->getCharacterController())
        character->syncPositionFromBody();
}

} // namespace quarn::pebblewick::pellix
