#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/helpingarrowcondition.h"
#include "apps/pebblewick/model/worldmodellistener.h"

namespace quarn::pebblewick {

// A hint for the player: a small model hovering and bouncing above an
// entity of the level until its condition says the hint is done, or until
// the entity leaves the world.
class HelpingArrow : public Entity, public WorldModelListener
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"helpingarrow"};

    HelpingArrow();
    // The same target, condition (shared) and model; no node.
    HelpingArrow(const HelpingArrow& other);

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new HelpingArrow(*this); }
    // Hangs a copy of the arrow model over the level and listens for its
    // target leaving.
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    // Hovers over the target and goes when the condition is met.
    void update(double time, double step) override;

    // ---- world model listener ----
    // The arrow leaves with its target.
    void entityRemoved(Entity* entity) override;

    // The entity the arrow points at, from the world model it is in.
    Entity* getTarget() const;
    std::int32_t getTargetId() const { return m_targetId; }
    void setTargetId(std::int32_t id) { m_targetId = id; }
    // Stores the entity's id; none stores -1.
    void setEntity(Entity* entity);
    helpingarrow::Condition* getCondition() const { return m_condition.get(); }
    // Tells the condition its arrow and starts it.
    void setCondition(helpingarrow::Condition* condition);
    const std::string& getArrow() const { return m_arrow; }
    void setArrow(const std::string& name) { m_arrow = name; }

    static constexpr const char* MODEL_PREFIX = "arrows.";
    static constexpr const char* MATERIAL_KEY = "materials.plain";

private:
    void stopListening();

    std::int32_t m_targetId = -1;
    helpingarrow::ConditionRefPtr m_condition;
    std::string m_arrow;
    // The world model listened to; the arrow's own world reference is
    // already cleared when it is told of its own removal.
    WorldModel* m_listened = nullptr;
};

using HelpingArrowRefPtr = quarn::core::RefPtr<HelpingArrow>;

} // namespace quarn::pebblewick
