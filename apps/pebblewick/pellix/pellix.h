#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/mannerofdeath.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/core/cloneptr.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/material.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {
class CameraShakeController;
}

namespace quarn::pebblewick::pellix {
class Hud;
class PellixCharacterController;
namespace controllers {
class AnimationController;
class EffectController;
}
class PellixState;
class RagdollModel;

// The player character: an actor with a table of fourteen states, its own
// controllers and tuning, the level run's progress and the jump buffer.
class Pellix : public Actor
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::PELLIX;

    enum StateIndex : std::int32_t {
        STATE_ROCKET = 0,
        STATE_AIM = 1,
        STATE_CUT = 2,
        STATE_ROPE = 3,
        STATE_WALK = 4,
        STATE_DEAD = 5,
        STATE_BUGGY = 6,
        STATE_FREECAMERA = 7,
        STATE_FREEFLY = 8,
        STATE_FOLLOW = 9,
        STATE_CONFUSED = 10,
        STATE_DUZOVEVEZU = 11,
        STATE_CUTSCENE = 12
    };
    // Reached by the restart control only; scripts do not name it.
    static constexpr std::int32_t STATE_TABLE_RESTART = 13;
    static constexpr std::int32_t STATE_COUNT = 14;
    // The statistic of the player profile that counts deaths.
    static constexpr int STAT_DEATHS = 7;
    // The character may still jump this long after leaving the ground.
    static constexpr double JUMP_AIR_TIME = 0.25;
    static constexpr float DEFAULT_RANGE = 60.0f;
    static constexpr float DEFAULT_MAXIMUM_FALL_SPEED = 40.0f;
    static constexpr double PORTAL_BEAM_DELAY = 0.9;

    // The tuning keys addToWorld reads; those missing are logged by name.
    static const std::vector<std::string>& tuningKeys();

    Pellix();
    // The actor's copy with no references, the tuning and the progress
    // copied, and the range back at its default until the next addToWorld.
    Pellix(const Pellix& other);
    ~Pellix() override;

    // ---- entity and actor operations ----
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Pellix(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void applyMaterial(renderer::LevelRenderPass* pass) override;
    void update(double time, double dt) override;

    // ---- the player's own ----
    void die(deadstate::MannerOfDeath manner);
    void jumpToPortal(int number);
    void setHeading(float angle);
    float getHeading() const { return m_heading; }
    void checkFallSpeed();
    // A stone that knocked the player over dazes it; one that hit hard kills it.
    void reactToStoneContacts();
    void createRagdoll();
    void jump();
    // Switches to the state at the index; a missing entry is logged and
    // changes nothing.
    PellixState* switchToState(std::int32_t index);
    PellixState* getPellixState(std::int32_t index) const;
    // Remembers a press of the jump button for the jump buffer.
    void requestJump(double time) { m_jumpRequestTime = time; }

    // ---- properties ----
    PellixCharacterController* getPellixCharacterController() const;
    // Null until addToWorld has made it.
    controllers::AnimationController* getPellixAnimationController() const;
    controllers::EffectController* getPellixEffectController() const;
    CameraShakeController* getCameraShakeController() const { return m_cameraShakeController.get(); }
    Hud* getHud() const { return m_hud.get(); }
    controllers::InputController* getInputController() const { return m_inputController.get(); }
    controllers::CameraController* getCameraController() const { return m_cameraController.get(); }
    // Read-only for scripts; the world model reads it as a node to activate
    // what is around the camera.
    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    PlayerProgress* getPlayerProgress() const { return m_playerProgress.get(); }
    RagdollModel* getRagdoll() const { return m_ragdoll.get(); }
    quarn::graphics::Material* getMaterial() const { return m_material.get(); }
    float getMaximumFallSpeed() const { return m_maximumFallSpeed; }
    void setMaximumFallSpeed(float speed) { m_maximumFallSpeed = speed; }
    float getRange() const { return m_range; }
    void setRange(float range) { m_range = range; }
    double getJumpTriggerThreshold() const { return m_jumpTriggerThreshold; }
    void setJumpTriggerThreshold(double seconds) { m_jumpTriggerThreshold = seconds; }
    double getJumpRequestTime() const { return m_jumpRequestTime; }
    void setJumpRequestTime(double time) { m_jumpRequestTime = time; }

protected:
    // The crystal the aim state holds never hurts the player while aiming.
    bool ignoresCrystal(const Entity& crystal) const override;

private:
    void createStates(LevelServices* stage);
    void createControllers(LevelServices* stage);
    void readSettings();
    void createHud();

    quarn::core::RefPtr<Hud> m_hud;
    quarn::graphics::MaterialRefPtr m_material;
    quarn::core::RefPtr<quarn::objects::Camera> m_camera;
    quarn::core::RefPtr<RagdollModel> m_ragdoll;
    controllers::InputControllerRefPtr m_inputController;
    controllers::CameraControllerRefPtr m_cameraController;
    quarn::core::RefPtr<CameraShakeController> m_cameraShakeController;
    float m_maximumFallSpeed = DEFAULT_MAXIMUM_FALL_SPEED;
    float m_range = DEFAULT_RANGE;
    double m_jumpTriggerThreshold = 0.5;
    double m_jumpRequestTime = -0.5;
    quarn::core::ClonePtr<PlayerProgress> m_playerProgress;
    float m_heading = 0.0f;
};

using PellixRefPtr = quarn::core::RefPtr<Pellix>;

// Beams the player to a portal when the level's scheduler runs it: the body
// stands at the portal, unturned and at rest.
class BeamTask : public BaseTask
{
public:
    BeamTask(Pellix* player, Entity* portal) : m_player(player), m_portal(portal) {}
    void run() override;

    Pellix* getPlayer() const { return m_player.get(); }
    Entity* getPortal() const { return m_portal.get(); }

private:
    PellixRefPtr m_player;
    EntityRefPtr m_portal;
};

} // namespace quarn::pebblewick::pellix
