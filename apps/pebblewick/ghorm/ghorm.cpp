/*
 * Runs the antagonist from two queues: behaviours, of which only the front one is updated, and
 * states, which follow each other as the current one finishes. addToWorld builds the model,
 * character controller, animation and curse bubble before the init script runs; removeFromWorld
 * takes the bubble out again. Script calls such as jumpToPortal cut the state queue short but
 * leave the behaviours alone.
 */
#include "apps/pebblewick/ghorm/ghorm.h"

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/actor/actoreffectcontroller.h"
#include "apps/pebblewick/actor/behavior.h"
#include "apps/pebblewick/ghorm/cursebubblecontroller.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"
#include "apps/pebblewick/ghorm/jumpstate.h"
#include "apps/pebblewick/ghorm/state.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/pellixmaterial.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

using quarn::objects::Node;

Ghorm::Ghorm() = default;

// With A current and B and C queued, the clones are added as A, B, C, each bound to the copy
// before it is added. The bubble itself is not copied, only its flag; addToWorld creates a new
// one.
Ghorm::Ghorm(const Ghorm& other) : Actor(other), m_curseBubbleEnabled(other.m_curseBubbleEnabled)
{
    // The current state first, then the queue: restored, the copy goes on
    // with what the source was doing.
    if (auto* current = dynamic_cast<ghorm::State*>(other.getCurrentState())) {
        ghorm::StateRefPtr copy = current->clone();
        copy->setActor(this);
        addState(copy.get());
    }
    for (std::size_t i = 0; i < other.getStateCount(); ++i)
        if (auto* queued = dynamic_cast<ghorm::State*>(other.getState(std::int32_t(i)))) {
            ghorm::StateRefPtr copy = queued->clone();
            copy->setActor(this);
            addState(copy.get());
        }
    // Clones keep the entity id, so the behaviours' owner stays valid.
    for (const auto& behavior : other.m_behaviors)
        m_behaviors.emplace_back(behavior->clone());
}

Ghorm::~Ghorm() = default;

Entity* Ghorm::clone() const
{
    return new Ghorm(*this);
}

void Ghorm::addToWorld(LevelServices* stage)
{
    createScheduler(stage);

    loadScene(MODEL);
    quarn::core::RefPtr<materials::PellixMaterial> material = new materials::PellixMaterial;
    material->shader();
    if (Node* node = getNode())
        materials::applyMaterial(*material, *node, true);
    createEffectController();
    getEffectController()->bindMaterial(material.get());

    // This makes the actor's animation and effect controllers anew; the
    // effect controller bound above is dropped with it.
    findCal3DAnimationController();
    WorldModel* world = getWorldModel();
    // The world model's space comes first; the stage's serves only when there is none.
    quarn::physics::Space* space = world ? world->getPhysicsSpace() : nullptr;
    if (!space && stage)
        space = stage->getPhysicsSpace();
    createCharacterController(space, CHARACTER_WIDTH, CHARACTER_HEIGHT);
    ghorm::GhormAnimationControllerRefPtr animation = new ghorm::GhormAnimationController(this);
    setAnimationController(animation.get());
    if (quarn::cal3d::Cal3DAnimationController* cal3d = getCal3DAnimationController()) {
        // Clears the controllers already there, so that the new animation controller is the only
        // one left on the model.
        cal3d->removeAllControllers();
        cal3d->addController(animation.get());
        cal3d->hideMesh(HIDDEN_MESH);
    }
    m_curseBubble = new ghorm::CurseBubbleController(getNode());
    addController(m_curseBubble.get());
    // Applies a setting made before the bubble existed, by enableCurseBubble or by copying.
    m_curseBubble->setBubbleVisible(m_curseBubbleEnabled);
    animation->playIdle();

    // Runs after the bubble and the animation are set up, so the script can already use both.
    runInitScript();
    applyMaterial(stage ? stage->getStageRenderPass() : nullptr);
    Node* node = getNode();
    Node* root = stage ? stage->getSceneRoot() : nullptr;
    if (node && !node->getParent() && root)
        root->addChild(node);
    setName("ghorm");
    if (node)
        node->setName("ghorm");
}

void Ghorm::removeFromWorld(LevelServices* stage)
{
    // Keeps the object alive to the end of the method, should the world drop the last other
    // reference.
    const GhormRefPtr self(this);
    Actor::removeFromWorld(stage);
    if (m_curseBubble) {
        // The bubble hangs in the level's scene, not below the actor's node, so it would stay
        // visible there.
        if (Node* bubble = m_curseBubble->getBubble())
            if (Node* parent = bubble->getParent())
                parent->removeChild(bubble);
        removeController(m_curseBubble.get());
        m_curseBubble = nullptr;
    }
}

void Ghorm::update(double time, double dt)
{
    // A state or behaviour may remove the actor from the world during this call.
    const GhormRefPtr self(this);
    if (m_curseBubble)
        m_curseBubble->evaluate(time, dt);

    if (!m_behaviors.empty()) {
        // The reference keeps the behaviour valid through its own removal from the list. Its
        // stones are released before that, and the next behaviour gets its first update in the
        // next frame.
        const actor::BehaviorRefPtr first = m_behaviors.front();
        first->update(time, dt);
        if (first->isFinished()) {
            first->releaseStones();
            removeBehavior(first.get());
        }
    }

    ActorState* current = getCurrentState();
    if (!current || current->isFinished()) {
        if (getStateCount() > 0) {
            // Held by reference because removeState may drop the queue's own. The new state is
            // updated in this same frame, so no frame passes without one.
            const ActorStateRefPtr next = getState(0);
            switchState(next.get());
            removeState(next.get());
        } else if (current) {
            switchState(nullptr);
        }
    }
    // Read again, since the switch above may have changed it, and held because the update may
    // itself replace the current state.
    if (const ActorStateRefPtr now = getCurrentState())
        now->update(time, dt);

    Actor::update(time, dt);
}

// Takes effect at once: the queued states are dropped and the current one is replaced without
// waiting for it to finish.
void Ghorm::jumpToPortal(std::int32_t portal)
{
    const ActorStateRefPtr jump = new ghorm::JumpState(this, portal);
    clearStates();
    switchState(jump.get());
}

void Ghorm::enableCurseBubble(bool on)
{
    m_curseBubbleEnabled = on;
    if (m_curseBubble)
        m_curseBubble->setBubbleVisible(on);
}

void Ghorm::removeAllAndAdd(ActorState* state)
{
    // The state may itself be in the queue, where clearStates could release its last reference
    // before the switch.
    const ActorStateRefPtr hold(state);
    clearStates();
    switchState(state);
}

void Ghorm::addBehavior(actor::Behavior* behavior)
{
    if (!behavior)
        return;
    // Stores the id, not a pointer, which is why a clone with the same id can take over copied
    // behaviours.
    behavior->setOwnerId(std::int32_t(getId()));
    m_behaviors.emplace_back(behavior);
}

void Ghorm::removeBehavior(actor::Behavior* behavior)
{
    for (auto it = m_behaviors.begin(); it != m_behaviors.end(); ++it)
        if (it->get() == behavior) {
            m_behaviors.erase(it);
            // Returns at once because erase has invalidated the iterator; an unknown behaviour
            // changes nothing.
            return;
        }
}

void Ghorm::clearBehaviors()
{
    m_behaviors.clear();
}

ghorm::GhormAnimationController* Ghorm::getGhormAnimationController() const
{
    // Null until addToWorld has installed the controller, or when another type has been set.
    return dynamic_cast<ghorm::GhormAnimationController*>(getAnimationController());
}

} // namespace quarn::pebblewick
