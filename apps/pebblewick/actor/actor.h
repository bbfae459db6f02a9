#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actorstate.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/core/controller.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

class ActorCharacterController;
class ActorEffectController;

// A level entity with a skinned Cal3D model, a physics character, an
// animation controller, an effect controller, its own task scheduler and a
// table of states of which at most one is current.
class Actor : public Entity
{
public:
    // The highest index createState accepts: a script asking for a huge
    // index must not make the table grow without bound.
    static constexpr std::int32_t MAX_STATE_INDEX = 63;
    // Heading changes up to this many radians do not turn the actor.
    static constexpr float TURN_DEAD_BAND = 0.3926991f;

    Actor();
    // Entity part copied; no references, an empty state table, and the reset
    // pose taken from where the source stands and how it faces now.
    Actor(const Actor& other);
    ~Actor() override;

    // ---- entity operations ----
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void enable() override {}
    void disable() override {}
    void applyMaterial(renderer::LevelRenderPass*) override {}
    void update(double time, double dt) override;

    virtual void turnTowards(const quarn::math::Vector& direction);
    // 0 no hit, 1 hit, 2 heavy hit by a falling crystal.
    virtual std::int32_t checkCrystalContacts(float threshold);

    // ---- states ----
    ActorState* switchState(ActorState* state);
    ActorState* switchStateByFlag(std::int32_t index);
    ActorState* getState(std::int32_t index) const;
    bool stateIs(std::int32_t index) const;
    void addState(ActorState* state);
    void createState(std::int32_t index, ActorState* state);
    void removeState(ActorState* state);
    void clearStates();
    ActorState* getCurrentState() const { return m_currentState.get(); }
    std::size_t getStateCount() const { return m_states.size(); }

    // ---- set-up ----
    void createScheduler(LevelServices* stage);
    void loadScene(const std::string& key);
    void createCharacterController(quarn::physics::Space* space, float width, float height);
    void setupCharacter(float height, float width);
    void findCal3DAnimationController();
    virtual void createAnimationController();
    void createEffectController();
    void updateMeshVisibility();

    // ---- properties ----
    Scheduler* getScheduler() const { return m_scheduler.get(); }
    quarn::objects::Node* getScene() const { return m_scene.get(); }
    ActorCharacterController* getCharacterController() const { return m_characterController.get(); }
    void setCharacterController(ActorCharacterController* controller);
    quarn::core::Controller* getAnimationController() const { return m_animationController.get(); }
    void setAnimationController(quarn::core::Controller* controller) { m_animationController = controller; }
    quarn::cal3d::Cal3DAnimationController* getCal3DAnimationController() const
    {
        return m_cal3dAnimationController.get();
    }
    ActorEffectController* getEffectController() const { return m_effectController.get(); }
    void setEffectController(ActorEffectController* controller);
    const quarn::math::Vector& getResetPosition() const { return m_resetPosition; }
    void setResetPosition(const quarn::math::Vector& position) { m_resetPosition = position; }
    float getResetRotation() const { return m_resetRotation; }
    void setResetRotation(float rotation) { m_resetRotation = rotation; }

protected:
    // Crystals the actor holds itself (the player's aimed stone) are left
    // out of checkCrystalContacts.
    virtual bool ignoresCrystal(const Entity& crystal) const
    {
        (void)crystal;
        return false;
    }

private:
    SchedulerRefPtr m_scheduler;
    ActorStateRefPtr m_currentState;
    quarn::objects::NodeRefPtr m_scene;
    quarn::core::RefPtr<ActorCharacterController> m_characterController;
    quarn::core::RefPtr<quarn::core::Controller> m_animationController;
    quarn::core::RefPtr<quarn::cal3d::Cal3DAnimationController> m_cal3dAnimationController;
    quarn::core::RefPtr<ActorEffectController> m_effectController;
    std::vector<ActorStateRefPtr> m_states;
    quarn::math::Vector m_resetPosition = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    float m_resetRotation = 0.0f;
};

using ActorRefPtr = quarn::core::RefPtr<Actor>;

} // namespace quarn::pebblewick
