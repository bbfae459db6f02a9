/*
 * Runs the timed daze: it counts the time down, spins two models around the player and then hands
 * over to walking. The constructor prepares private copies of the models, enter hangs them into
 * the current level's scenes, update moves them, and leave and the destructor take them out again.
 * The camera is the walk state's own strategy, so the view carries on through the daze. The
 * animation strategy first runs the walk blend and then overrides the upper body.
 */
#include "apps/pebblewick/pellix/confusedstate.h"

#include <cmath>

#include "apps/pebblewick/fx/billboard.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkanimationstrategy.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/material.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::pellix::confusedstate {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// The asset nodes are shared: each state works on its own copy, so that
// neither materials nor parents of the shared ones change.
quarn::objects::NodeRefPtr copyOfAsset(const char* key)
{
    auto* node = quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>(key);
    return node ? quarn::objects::NodeRefPtr(node->clone()) : quarn::objects::NodeRefPtr();
}

void detach(quarn::objects::Node* node)
{
    if (node)
        if (quarn::objects::Node* parent = node->getParent())
            parent->removeChild(node);
}

} // namespace

ConfusedState::ConfusedState(Actor* owner, walkstate::WalkState* walk)
    : PellixState(owner, "ConfusedState"), m_walk(walk)
{
    // The same camera object serves both states. The input strategy gets it as a look camera, or
    // null if the walk state is missing or its camera is of another kind.
    strategies::CameraStrategy* camera = walk ? walk->getCameraStrategy() : nullptr;
    setCameraStrategy(camera);
    setInputStrategy(new ConfusedInputStrategy(this, dynamic_cast<strategies::LookCameraStrategy*>(camera)));
    setAnimationStrategy(new ConfusedAnimationStrategy(this));

    auto& resources = quarn::assets::ResourceManager::instance();
    m_dizzyStones = copyOfAsset("models.dizzystones");
    if (m_dizzyStones)
        if (auto* material = resources.getResourceAs<quarn::graphics::Material>("materials.dizzystones"))
            materials::applyMaterial(*material, *m_dizzyStones, true);
    m_dizzySwoosh = copyOfAsset("models.dizzyswoosh");
    // Created even if the swoosh model is missing; it is then not attached to anything here.
    m_swooshAnimation = new quarn::animate::TileSheetAnimationController(1, 4);
    if (m_dizzySwoosh)
        setupBillboardMaterial("textures.dizzyswoosh", *m_dizzySwoosh, *m_swooshAnimation, 1, 4, 10.0f);
    detachNodes();
}

ConfusedState::~ConfusedState() { detachNodes(); }

// A node without a parent is left alone, so this may run any number of times: the constructor,
// leave and the destructor all call it.
void ConfusedState::detachNodes()
{
    detach(m_dizzyStones.get());
    detach(m_dizzySwoosh.get());
}

void ConfusedState::enter()
{
    m_confusedTime = DURATION;
    // Both models are needed, or neither is shown. They go to different scenes, the stones to the
    // level scene and the swoosh to the particle scene, and detachNodes finds each again through
    // its parent.
    if (m_dizzyStones && m_dizzySwoosh)
        if (LevelServices* level = LevelServices::current()) {
            if (quarn::objects::Node* scene = level->getLevelScene())
                scene->addChild(m_dizzyStones.get());
            if (quarn::objects::Node* particles = level->getParticleScene())
                particles->addChild(m_dizzySwoosh.get());
        }
    if (Pellix* player = getPellix())
        if (auto* character = dynamic_cast<PellixCharacterController*>(player->getCharacterController()))
            character->jump(0.0f, 0.0);
}

void ConfusedState::update(double, double dt)
{
    Pellix* player = getPellix();
    // Counts down from DURATION, and the switch comes once it falls below zero. At steps of 0.5
    // seconds the seventh step reaches exactly 0 and the eighth one switches.
    m_confusedTime -= dt;
    if (m_confusedTime < 0.0 && player)
        player->switchToState(Pellix::STATE_WALK);

    const float t = float(m_confusedTime);
    // Since t falls from 3.5 to 0, the turn about y runs from -52.5 radians to 0, a little over
    // eight rounds at 15 radians a second. The tilt about x sways within 0.1 radians either way.
    const Quaternion q = Quaternion(Vector(1, 0, 0), -0.1f * std::sin(2.0f * t)) * Quaternion(Vector(0, 1, 0), -15.0f * t);
    if (player && player->getBody() && m_dizzyStones && m_dizzySwoosh) {
        const Vector p = player->getBody()->position();
        m_dizzyStones->setRotation(q);
        m_dizzySwoosh->setRotation(q);
        m_dizzySwoosh->setTranslation(p);
        m_dizzyStones->setTranslation(p);
    }
    if (!player)
        return;
    // Has to come before the death test below, which looks at what this fall check may have done.
    player->checkFallSpeed();
    // A fall that killed the player stays a death: no stone may switch it
    // on into the daze, nor kill it twice. A daze that ran out this frame
    // still answers the stones.
    if (player->stateIs(Pellix::STATE_DEAD))
        return;
    // 1 starts a daze and 2 kills; other results change nothing.
    const std::int32_t contact = player->checkCrystalContacts(1.0f);
    if (contact == 1)
        player->switchToState(Pellix::STATE_CONFUSED);
    else if (contact == 2)
        player->die(deadstate::MOD_HITBYSTONE);
}

void ConfusedState::leave() { detachNodes(); }

// ---- animation ----

void ConfusedAnimationStrategy::update(double time, double dt)
{
    // The walk blend runs first because it writes weights of its own to upper body slots; run
    // afterwards, it would undo the ones set below.
    WalkAnimationStrategy::update(time, dt);
    Pellix* player = m_owner ? m_owner->getPellix() : nullptr;
    controllers::AnimationController* animation = player ? player->getPellixAnimationController() : nullptr;
    if (!animation)
        return;
    auto set = [animation](const char* name, float weight) {
        if (AnimationSlot* slot = animation->findSlot(name); slot && slot->animation) {
            slot->animation->setWeight(weight);
            slot->marked = true;
        }
    };
    // The daze slot is in this list too, and the call after the loop raises it again. Names the
    // model lacks are skipped by the lambda.
    for (const char* name : {"upellixstrafeleft", "upellixstraferight", "upellixrun", "upellixbackwards",
                             "upellixidle", "upellixconfused"})
        set(name, 0.0f);
    set("upellixconfused", 1.0f);
}

} // namespace quarn::pebblewick::pellix::confusedstate
