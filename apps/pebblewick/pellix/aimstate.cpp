/*
 * Runs the player's aiming: entering picks what the view ray meets and freezes it if it is a
 * crystal, updates check the planned cut at intervals, and committing, refusing or cancelling
 * switches to another state. The target, its point and the two line ends are shared with the
 * strategies, the marker and the planning, so enter sets them before it updates the marker and the
 * line. Planning works on a snapshot from aimLine and leaves its result in m_plan, by which
 * commitAim chooses between cutting and walking. Frozen motion is given back in commitAim or in
 * leave.
 */
#include "apps/pebblewick/pellix/aimstate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/aimstrategies.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/body.h"
#include "quarn/render/renderpass.h"

namespace quarn::pebblewick::pellix::aimstate {

using quarn::math::Vector;

namespace {

// Sets w to 1, the homogeneous form of a position; cameraRay gives its direction a w of 0.
Vector aimPoint(Vector v)
{
    v.w = 1.0f;
    return v;
}

bool isCrystal(const Entity* entity) { return entity && entity->identifier() == Crystal::IDENTIFIER; }

// The identifier check is what makes the static cast valid: whatever carries Crystal's identifier
// has to be a Crystal. Null gives null.
Crystal* asCrystal(Entity* entity) { return isCrystal(entity) ? static_cast<Crystal*>(entity) : nullptr; }

// An item counts when the list is long enough for it and its count is not 0.
bool owns(const PlayerProgress* progress, int index)
{
    if (!progress)
        return false;
    const PlayerProgress::Flags& items = progress->getItems();
    return index >= 0 && std::size_t(index) < items.size() && items[std::size_t(index)] != 0;
}

Scenario* levelScenario()
{
    LevelServices* level = LevelServices::current();
    return level ? level->getScenario() : nullptr;
}

// The body that stands for the player in the physics space.
quarn::physics::Body* playerBody(const Pellix& player)
{
    // The character controller's body comes first. The entity's own is used when there is no
    // controller or the controller has no body, and may itself be null.
    if (const PellixCharacterController* character = player.getPellixCharacterController())
        if (quarn::physics::Body* body = character->getBody())
            return body;
    return player.getBody();
}

struct AssistCandidate
{
    // In radians off the view line; the smallest one wins.
    float angle;
    float velocityAngle;
    float distance;
    Vector centre;
    Crystal* crystal;
};

} // namespace

AimState::AimState(Actor* owner, walkstate::WalkState* walk) : PellixState(owner, "AimState"), m_walkState(walk)
{
    // The walk state may be absent, and both strategies are then given a null camera strategy.
    strategies::LookCameraStrategy* walkCamera = walk ? walk->getWalkCameraStrategy() : nullptr;
    setCameraStrategy(new AimCameraStrategy(this, walkCamera));
    setInputStrategy(new AimInputStrategy(this, walkCamera));
    setAnimationStrategy(new AimAnimationStrategy(this));

    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    if (auto* material = resources.getResourceAs<materials::DefaultMaterial>("materials.cutedge"))
        m_cutEdgeMaterial = material->shader();

    Pellix* player = getPellix();
    // Without a player or a HUD there is no marker, which is why later uses test for it.
    if (Hud* hud = player ? player->getHud() : nullptr) {
        m_splitMarker = new SplitMarker(hud);
        hud->add(m_splitMarker.get());
        m_splitMarker->hide();
        // The marker keeps the address of a member of this state, so the destructor has to detach
        // it.
        m_splitMarker->watchLineStart(&m_lineStart);
    }
}

AimState::~AimState()
{
    // The HUD may keep the marker longer than this state lives, and its pointer to m_lineStart
    // would then dangle.
    if (m_splitMarker)
        m_splitMarker->watchLineStart(nullptr);
}

// The cast holds because the constructor installs this very type. The input strategy below relies
// on the same, so neither may be swapped for another kind.
AimCameraStrategy* AimState::getAimCameraStrategy() const
{
    return static_cast<AimCameraStrategy*>(m_cameraStrategy.get());
}

AimInputStrategy* AimState::getAimInputStrategy() const
{
    return static_cast<AimInputStrategy*>(m_inputStrategy.get());
}

void AimState::setLine(const Vector& start, const Vector& end)
{
    m_lineStart = aimPoint(start);
    m_lineEnd = aimPoint(end);
}

// Compares addresses, so without a target the answer is false for every crystal.
bool AimState::holdsCrystal(const Entity& crystal) const { return m_target.get() == &crystal; }

bool AimState::canEnter()
{
    Pellix* player = getPellix();
    const PlayerProgress* progress = player ? player->getPlayerProgress() : nullptr;
    // Both items are needed. Without a player or progress owns answers false, so that case is
    // refused as well.
    if (owns(progress, Items::BATTERY) && owns(progress, Items::TOOL))
        return true;
    if (Scenario* scenario = levelScenario())
        scenario->showBubble("pellix", MESSAGE_NO_BATTERY, BUBBLE_SECONDS);
    if (player)
        playSoundOnNode(player->getScene(), SOUND_REFUSED);
    return false;
}

void AimState::setHighlightPasses(bool enabled) const
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getActiveLevel() : nullptr;
    renderer::RenderPassManager* passes = stage ? stage->getRenderPasses() : nullptr;
    // With no stage control, active level or pass manager the passes stay as they are.
    if (!passes)
        return;
    for (int index : {renderer::RenderPassManager::RP_HIGHLIGHT, renderer::RenderPassManager::RP_HIGHLIGHT_EDGE,
                      renderer::RenderPassManager::RP_HIGHLIGHT_OVERDRAW,
                      renderer::RenderPassManager::RP_HIGHLIGHT_COMBINE})
        if (auto* pass = dynamic_cast<quarn::render::RenderPass*>(passes->getRenderPass(index)))
            pass->setEnabled(enabled);
}

void AimState::enter()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    player->setHeading(0.0f);
    if (controllers::AnimationController* animation = player->getPellixAnimationController())
        animation->arm();
    // The pitch is taken over from the walking camera here and handed back in leave, so the view
    // does not jump between the states.
    if (m_walkState)
        if (strategies::LookCameraStrategy* walkCamera = m_walkState->getWalkCameraStrategy())
            getAimCameraStrategy()->setPitch(walkCamera->getPitch());
    setHighlightPasses(true);

    // The origin stands for no point found: findAimTarget writes to the target only when it
    // returns an entity.
    Vector target(0.0f, 0.0f, 0.0f, 1.0f);
    m_target = findAimTarget(target);
    if (Crystal* crystal = asCrystal(m_target.get())) {
        // Keeps the stone still while it is aimed at. Whatever ends the aim has to restore its
        // motion.
        crystal->freezeMotion();
    } else if (!m_target && target.x == 0.0f && target.y == 0.0f && target.z == 0.0f) {
        // With nothing hit, the aim point lies on the view line at the player's range: with a
        // range of 10 it is 10 units from the eye, since the direction has length 1. Without a
        // camera it stays at the origin.
        Vector eye;
        Vector view;
        if (cameraRay(eye, view))
            target = aimPoint(eye + view * player->getRange());
    }
    m_targetPoint = aimPoint(target);
    // A cut that does not happen is hard to tell from a lost click without
    // knowing what the aim started on.
    QUARN_LOG(LOG_INFO) << "Aiming at '" << (m_target ? m_target->getName() : std::string()) << "'" << std::endl;
    // Both ends start on the target point, so no line from an earlier aim is left over.
    m_lineStart = m_targetPoint;
    m_lineEnd = m_targetPoint;

    if (m_splitMarker) {
        m_splitMarker->show();
        m_splitMarker->update(0.0, 0.0);
    }
    AimInputStrategy* input = getAimInputStrategy();
    // The cursor returns to its zero position before the line is worked out from it.
    input->setCursor(0.0f, 0.0f);
    input->updateLine();
}

void AimState::leave()
{
    if (m_walkState)
        if (strategies::LookCameraStrategy* walkCamera = m_walkState->getWalkCameraStrategy())
            walkCamera->setPitch(getAimCameraStrategy()->getPitch());
    if (m_splitMarker)
        m_splitMarker->hide();
    // After a commit the target is already null, so the stones held for the cut are not set moving
    // again here.
    if (Crystal* crystal = asCrystal(m_target.get()))
        crystal->restoreMotion();
    setHighlightPasses(false);
}

void AimState::update(double, double dt)
{
    Pellix* player = getPellix();
    if (!player)
        return;
    // Counts down and starts again from the full interval, dropping the overshoot. With an
    // interval of 0.1 and steps of 0.04 it goes 0.06, 0.02, -0.02, so every third update
    // validates.
    m_validationTimer -= dt;
    if (m_validationTimer < 0.0) {
        validate();
        m_validationTimer = VALIDATION_INTERVAL;
    }
    player->checkFallSpeed();
    // A fall that killed the player has switched away already.
    if (player->getCurrentState() != this)
        return;
    player->reactToStoneContacts();
}

bool AimState::cameraRay(Vector& position, Vector& direction) const
{
    Pellix* player = getPellix();
    quarn::objects::Camera* camera = player ? player->getCamera() : nullptr;
    // On failure both outputs stay untouched, so callers must look at the result before using
    // them.
    if (!camera)
        return false;
    position = aimPoint(camera->translationAbsolute());
    direction = camera->direction();
    // Cleared before normalizing, so that w cannot count towards the length.
    direction.w = 0.0f;
    direction.normalize();
    return true;
}

cutmechanics::AimLine AimState::aimLine() const
{
    // Without a player the camera, world, position and range keep their defaults; validate tests
    // for the missing world and camera. The pointers are plain ones, so the snapshot is for
    // immediate use.
    cutmechanics::AimLine aim;
    aim.lineStart = m_lineStart;
    aim.lineEnd = m_lineEnd;
    aim.targetPoint = m_targetPoint;
    aim.target = m_target.get();
    Pellix* player = getPellix();
    if (!player)
        return aim;
    aim.camera = player->getCamera();
    if (const PellixCharacterController* character = player->getPellixCharacterController())
        aim.playerPosition = aimPoint(character->getPosition());
    else if (quarn::objects::Node* node = player->getNode())
        aim.playerPosition = aimPoint(node->translationAbsolute());
    aim.range = player->getRange();
    aim.world = player->getWorldModel();
    return aim;
}

cutmechanics::CutTools AimState::cutTools() const
{
    cutmechanics::CutTools tools;
    tools.cutEdgeMaterial = m_cutEdgeMaterial;
    const Pellix* player = getPellix();
    // Asked on each call, so tools fetched before the switch to the cut state do not count as
    // being in it.
    tools.inCutState = player && player->stateIs(Pellix::STATE_CUT);
    return tools;
}

void AimState::validate()
{
    const cutmechanics::AimLine aim = aimLine();
    if (!aim.world || !aim.camera || !aim.world->getPhysicsSpace()) {
        // The check cannot run without these parts. Dropping the marks keeps an outdated plan from
        // being carried out, as commitAim refuses when nothing is marked.
        m_plan.m_markedStones.clear();
        return;
    }
    cutmechanics::validateCut(m_plan, aim);
}

Entity* AimState::findAimTarget(Vector& target)
{
    Pellix* player = getPellix();
    WorldModel* world = player ? player->getWorldModel() : nullptr;
    quarn::physics::Space* space = world ? world->getPhysicsSpace() : nullptr;
    Vector eye;
    Vector view;
    if (!space || !cameraRay(eye, view))
        return nullptr;

    // The ray reaches beyond the player's range by the factor, and the first acceptable hit in
    // list order is taken.
    const cutmechanics::HitList hits =
        cutmechanics::castRay(quarn::math::Ray(eye, view), player->getRange() * TARGET_RAY_FACTOR, *space);
    for (const auto& hit : hits) {
        // Bodies without an entity, the player and cut boxes are passed over. Any other entity
        // ends the search, crystal or not, so a wall that comes first keeps the stones after it,
        // and the search for moving stones, out of play.
        Entity* entity = world->getEntityByBody(hit.body);
        if (!entity || entity == player || entity->identifier() == CutBox::IDENTIFIER)
            continue;
        target = aimPoint(hit.point);
        return entity;
    }
    return findMovingStone(eye, view, target);
}

Entity* AimState::findMovingStone(const Vector& eye, const Vector& view, Vector& target) const
{
    // Relies on findAimTarget having made sure that there is a player with a world.
    Pellix* player = getPellix();
    WorldModel* world = player->getWorldModel();
    quarn::physics::Body* own = playerBody(*player);
    if (!own)
        return nullptr;
    const Vector from = aimPoint(own->position());
    const float range = player->getRange();

    std::vector<AssistCandidate> candidates;
    for (Entity* entity : world->getEntitiesOfType(Crystal::IDENTIFIER)) {
        auto* crystal = static_cast<Crystal*>(entity);
        quarn::physics::Body* body = crystal->getBody();
        quarn::objects::Node* node = crystal->getNode();
        if (crystal->getBodyBehavior() != Entity::BO_DYNAMIC || !body || !node)
            continue;
        const Vector toStone = aimPoint(body->position()) - from;
        const float distance = toStone.length();
        const Vector velocity = body->linearVelocity();
        // Written with negations so that a distance or speed that is no number is rejected too. A
        // distance of 0 is ruled out because it is the divisor below.
        if (!(distance < range) || !(velocity.length() > ASSIST_MINIMUM_SPEED) || distance <= 0.0f)
            continue;
        Vector centre;
        node->getBoundingSphere(centre);
        centre.w = 1.0f;
        // The centre's distance from the view ray: behind the camera that is
        // its distance from the eye, so a stone on the line behind the
        // camera's back is no candidate.
        const Vector offset = centre - eye;
        // The view has length 1, so the dot product is the length along the ray. For an offset of
        // (3, 0, 4) and a view of (0, 0, 1), ahead is 4 and across is (3, 0, 0), of length 3.
        const float ahead = offset.dot(view);
        const Vector across = ahead > 0.0f ? offset - view * ahead : offset;
        // The distance is measured from the player's body but across from the eye, so the ratio
        // can pass 1, where asin has no result. With across 3 and distance 6 the sine is 0.5 and
        // the angle about 0.52.
        const float sine = std::min(1.0f, across.length() / distance);
        const float angle = std::asin(sine);
        if (!(angle < ASSIST_ANGLE))
            continue;
        candidates.push_back({angle, toStone.angle(velocity), distance, centre, crystal});
    }
    if (candidates.empty())
        return nullptr;
    // Only the angle decides; between equal angles the crystal added to the world first wins.
    const auto best = std::min_element(candidates.begin(), candidates.end(),
                                       [](const AssistCandidate& a, const AssistCandidate& b) {
                                           return a.angle < b.angle;
                                       });
    target = best->centre;
    return best->crystal;
}

void AimState::commitAim()
{
    Pellix* player = getPellix();
    if (!player)
        return;
    // The last timed check may be almost an interval old, so the decision rests on a new one.
    validate();
    if (!m_plan.m_markedStones.empty() && m_plan.m_message.empty()) {
        // The order matters: the aimed stone gets its motion back, the target is cleared so that
        // leave does not restore it again, and only then are the marked stones held for the cut.
        if (Crystal* crystal = asCrystal(m_target.get()))
            crystal->restoreMotion();
        m_target = nullptr;
        cutmechanics::setStonesHeld(m_plan, true);
        player->switchToState(Pellix::STATE_CUT);
        return;
    }
    refuse();
}

// Called once commitAim has made sure of the player, so the pointer is used unchecked.
void AimState::refuse()
{
    Pellix* player = getPellix();
    controllers::AnimationController* animation = player->getPellixAnimationController();
    QUARN_LOG(LOG_INFO) << "Cut refused: "
                        << (m_plan.m_message.empty() ? std::string("nothing marked") : m_plan.m_message) << std::endl;
    // The radio speaks only while the tool is in the player's hand.
    if (!m_plan.m_message.empty() && animation && animation->isArmed())
        if (Scenario* scenario = levelScenario())
            scenario->showBubble("radio", m_plan.m_message, BUBBLE_SECONDS);
    playSoundOnNode(player->getNode(), SOUND_REFUSED);
    // Has to follow the message above, which asks whether the tool is still armed.
    if (animation)
        animation->unarm();
    player->switchToState(Pellix::STATE_WALK);
}

void AimState::cancelAim()
{
    Pellix* player = getPellix();
    // The marks go first, so a cancelled aim leaves none behind even without a player.
    m_plan.m_markedStones.clear();
    if (!player)
        return;
    if (controllers::AnimationController* animation = player->getPellixAnimationController())
        animation->unarm();
    player->switchToState(Pellix::STATE_WALK);
}

} // namespace quarn::pebblewick::pellix::aimstate
