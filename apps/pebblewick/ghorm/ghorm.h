#pragma once

#include <cstdint>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::actor {
class Behavior;
}

namespace quarn::pebblewick::ghorm {
class CurseBubbleController;
class GhormAnimationController;
} // namespace quarn::pebblewick::ghorm

namespace quarn::pebblewick {

// The antagonist: an actor that faces the player, attacks with stones
// through a queue of behaviours (only the first runs), leaps between portals
// and shows a curse bubble on demand. Its state table is a queue: the next
// entry becomes current when the current state finishes.
class Ghorm : public Actor
{
public:
    using BehaviorList = std::vector<quarn::core::RefPtr<actor::Behavior>>;

    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::GHORM;
    // Size of the physics character.
    static constexpr float CHARACTER_WIDTH = 0.4f;
    static constexpr float CHARACTER_HEIGHT = 0.9f;
    // The model's scene key, and the mesh of the model that is never shown.
    static constexpr const char* MODEL = "ghorm";
    static constexpr const char* HIDDEN_MESH = "mghormshadow";

    Ghorm();
    // The actor's copy, the bubble flag, clones of the current and queued
    // states (for the copy) and clones of the queued behaviours; no bubble.
    Ghorm(const Ghorm& other);
    ~Ghorm() override;

    // ---- entity operations ----
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override;
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void applyMaterial(renderer::LevelRenderPass*) override {}
    void update(double time, double dt) override;

    // ---- for scripts ----
    void jumpToPortal(std::int32_t portal);
    void enableCurseBubble(bool on);
    bool isCurseBubbleEnabled() const { return m_curseBubbleEnabled; }
    quarn::math::Vector resetPosition() const { return getResetPosition(); }
    void removeAllAndAdd(ActorState* state);

    // ---- the behaviour queue ----
    const BehaviorList& getBehaviors() const { return m_behaviors; }
    // Makes this antagonist the behaviour's owner and appends it.
    void addBehavior(actor::Behavior* behavior);
    // Erases the first entry holding it.
    void removeBehavior(actor::Behavior* behavior);
    void clearBehaviors();

    ghorm::CurseBubbleController* getCurseBubble() const { return m_curseBubble.get(); }
    // Null until addToWorld has made it.
    ghorm::GhormAnimationController* getGhormAnimationController() const;

private:
    BehaviorList m_behaviors;
    quarn::core::RefPtr<ghorm::CurseBubbleController> m_curseBubble;
    bool m_curseBubbleEnabled = false;
};

using GhormRefPtr = quarn::core::RefPtr<Ghorm>;

} // namespace quarn::pebblewick
