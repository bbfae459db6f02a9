/*
 * Drives a crystal through a queue of states. Each update works on the front state only: it is
 * started if inactive, stepped, and stopped and removed once its step returns false, so the next
 * state begins on the following update. One corona node is created on first need, then hidden and
 * shown again for later states.
 */
#include "apps/pebblewick/model/stone/stonecontroller.h"

#include "apps/pebblewick/fx/billboard.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/exception.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick {

void validateEntityType(quarn::core::Controllable* controllable)
{
    auto* entity = dynamic_cast<Entity*>(controllable);
    // Decided by the identifier, not by the C++ class.
    if (entity && entity->identifier() == Crystal::IDENTIFIER)
        return;
    const std::string name = entity ? entity->getName() : std::string();
    throw quarn::core::Exception("Entity '" + name + "' should be of type '" +
                                     std::string("quarn::pebblewick::Crystal") + "'",
                                 QUARN_SOURCE_POSITION);
}

} // namespace quarn::pebblewick

namespace quarn::pebblewick::stone {

StoneController::StoneController(const StoneController& other) : Controller(other)
{
    // Cloned, not shared: a state points back to a single controller and changes as it runs.
    for (const StoneStateRefPtr& state : other.m_stoneStates)
        addStoneState(state->clone());
}

StoneController::~StoneController()
{
    clearStoneStates();
    // The scene holds the corona too, so it must be taken out there or it would outlive the
    // controller.
    if (m_corona && m_corona->getParent())
        m_corona->getParent()->removeChild(m_corona.get());
    m_corona = nullptr;
}

void StoneController::setControllable(quarn::core::Controllable* controllable)
{
    // Null skips the check, so detaching cannot fail on the type.
    if (controllable) {
        try {
            validateEntityType(controllable);
        } catch (...) {
            // Added through the controllable's list: leave it again.
            quarn::core::RefPtr<StoneController> self(this);
            // True only when the list already holds this controller but the attachment has not
            // been made; one already attached there stays.
            if (controllable->hasController(this) && getControllable() != controllable)
                controllable->removeController(this);
            throw;
        }
    }
    moveTo(controllable);
}

void StoneController::moveTo(quarn::core::Controllable* controllable)
{
    // Hidden, not removed, so that showCorona() can use the same node again.
    if (!controllable && m_corona)
        m_corona->setHidden(true);
    Controller::setControllable(controllable);
}

void StoneController::evaluate(double time, double deltaTime)
{
    m_step = deltaTime;
    if (m_stoneStates.empty()) {
        // Reached one update after the last state ended; a state added in between keeps the
        // controller attached.
        setControllable(nullptr);
        return;
    }
    // The state stays alive through its step even if the queue changes.
    StoneStateRefPtr state = m_stoneStates.front();
    if (!state->isActive()) {
        state->start();
        if (state->getShowCorona())
            showCorona();
    }
    if (!state->step(time, deltaTime)) {
        if (state->getShowCorona() && m_corona)
            m_corona->setHidden(true);
        // Stopped before it leaves the queue, while it can still reach its stone.
        state->stop();
        removeStoneState(state.get());
    }
    if (m_corona)
        placeCorona();
}

void StoneController::addStoneState(StoneState* state)
{
    if (!state)
        return;
    // The state finds its stone and body through this pointer, so it must be set before the first
    // step.
    state->setStoneController(this);
    m_stoneStates.emplace_back(state);
}

void StoneController::removeStoneState(StoneState* state)
{
    for (auto it = m_stoneStates.begin(); it != m_stoneStates.end(); ++it)
        if (it->get() == state) {
            m_stoneStates.erase(it);
            return;
        }
}

void StoneController::clearStoneStates()
{
    // The states are dropped without a call to stop().
    m_stoneStates.clear();
}

Entity* StoneController::getStone() const
{
    return dynamic_cast<Entity*>(getControllable());
}

void StoneController::showCorona()
{
    if (m_corona) {
        m_corona->setHidden(false);
        return;
    }
    Entity* stone = getStone();
    quarn::objects::Node* node = stone ? stone->getNode() : nullptr;
    if (!node)
        return;
    quarn::math::Vector centre;
    const float radius = node->getBoundingSphere(centre);
    // The square's side is twice the sphere's diameter: radius 1.5 gives 6 by 6.
    m_corona = createBillboard("materials.stone.corona", 4.0f * radius, 4.0f * radius, 2, 12.0f);
    LevelServices* level = LevelServices::current();
    quarn::objects::Node* particles = level ? level->getParticleScene() : nullptr;
    if (m_corona && particles && m_corona->getParent() != particles)
        particles->addChild(m_corona.get());
}

// The caller must make sure that the corona exists.
void StoneController::placeCorona()
{
    Entity* stone = getStone();
    quarn::objects::Node* node = stone ? stone->getNode() : nullptr;
    if (!node)
        return;
    quarn::math::Vector centre;
    const float radius = node->getBoundingSphere(centre);
    // The node may lag its body by a frame: move the sphere with the body.
    if (quarn::physics::Body* body = stone->getBody())
        centre = centre + (body->position() - node->getTranslation());
    centre.w = 1.0f;
    LevelServices* level = LevelServices::current();
    quarn::objects::Node* camera = level ? level->getCameraNode() : nullptr;
    quarn::math::Vector towardsCamera(0.0f, 0.0f, 0.0f);
    if (camera) {
        towardsCamera = camera->translationAbsolute() - centre;
        const float length = towardsCamera.length();
        // A camera exactly at the centre has no direction; the zero vector avoids a division by
        // zero.
        towardsCamera =
            length > 0.0f ? towardsCamera * (1.0f / length) : quarn::math::Vector(0.0f, 0.0f, 0.0f);
    }
    // On the sphere's surface facing the camera: with radius 2 and the camera along +z, 2 units in
    // front of the centre. Without a camera it sits at the centre.
    m_corona->setTranslation(centre + towardsCamera * radius);
}

} // namespace quarn::pebblewick::stone
