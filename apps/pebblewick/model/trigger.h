#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/triggerhandler.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/math/quaternion.h"

namespace quarn::pebblewick {

// An invisible oriented box that notices moving bodies entering, staying in
// and leaving it, and runs its handlers at those moments. The world model's
// trigger pass drives it.
class Trigger : public Entity, public WorldModelListener
{
public:
    using HandlerList = std::vector<trigger::TriggerHandlerRefPtr>;

    static constexpr quarn::core::Identifier IDENTIFIER{"trigger"};
    // Outside the box by less than this still counts as inside.
    static constexpr float TOLERANCE = 0.001f;

    Trigger();
    // The entity part, the flag, box, pose and texts; no handlers and no
    // entities.
    Trigger(const Trigger& other);
    ~Trigger() override;

    void getBoundingBox(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    // A trigger is driven by the trigger pass only.
    void update(double, double) override {}

    // ---- the trigger pass ----
    bool isInside(Entity* entity) const;
    bool checkEntity(Entity* entity);
    // Holes offer themselves the creatures the pass does not (see DottieHole).
    virtual void processEntities();
    void runHandlers(const HandlerList& handlers, Entity* entity);
    void entityRemoved(Entity* entity) override;

    // ---- properties ----
    bool isTriggerEnabled() const { return m_triggerEnabled; }
    void setTriggerEnabled(bool enabled);
    quarn::math::AxisAlignedBox getAabox() const { return quarn::math::AxisAlignedBox(m_minimum, m_maximum); }
    void setAabox(const quarn::math::AxisAlignedBox& box);
    const quarn::math::Vector& getPosition() const { return m_position; }
    void setPosition(const quarn::math::Vector& position) { m_position = position; }
    const quarn::math::Quaternion& getOrientation() const { return m_orientation; }
    void setOrientation(const quarn::math::Quaternion& orientation);
    const quarn::math::Quaternion& getInverseOrientation() const { return m_inverseOrientation; }
    float getRadiusSquared() const { return m_radiusSquared; }
    const std::string& getIdString() const { return m_idString; }
    void setIdString(const std::string& value) { m_idString = value; }
    const std::string& getNodeName() const { return m_nodeName; }
    void setNodeName(const std::string& value) { m_nodeName = value; }

    // ---- handlers: the trigger owns them ----
    const HandlerList& getInTriggerHandlers() const { return m_inHandlers; }
    const HandlerList& getEnterTriggerHandlers() const { return m_enterHandlers; }
    const HandlerList& getLeaveTriggerHandlers() const { return m_leaveHandlers; }
    void addInTriggerHandler(trigger::TriggerHandler* handler) { m_inHandlers.emplace_back(handler); }
    void addEnterTriggerHandler(trigger::TriggerHandler* handler) { m_enterHandlers.emplace_back(handler); }
    void addLeaveTriggerHandler(trigger::TriggerHandler* handler) { m_leaveHandlers.emplace_back(handler); }
    // Takes the first occurrence out without deleting it: it is the
    // caller's again.
    void removeInTriggerHandler(trigger::TriggerHandler* handler) { takeOut(m_inHandlers, handler); }
    void removeEnterTriggerHandler(trigger::TriggerHandler* handler) { takeOut(m_enterHandlers, handler); }
    void removeLeaveTriggerHandler(trigger::TriggerHandler* handler) { takeOut(m_leaveHandlers, handler); }
    // Deletes every handler of the list (those a running pass holds once it
    // is done with them).
    void clearInTriggerHandlers() { m_inHandlers.clear(); }
    void clearEnterTriggerHandlers() { m_enterHandlers.clear(); }
    void clearLeaveTriggerHandlers() { m_leaveHandlers.clear(); }

    const std::vector<EntityRefPtr>& getEnteredQueue() const { return m_enteredQueue; }
    const std::vector<EntityRefPtr>& getInsideList() const { return m_insideList; }

protected:
    static void takeOut(HandlerList& list, trigger::TriggerHandler* handler);

private:
    bool m_triggerEnabled = true;
    quarn::math::Vector m_minimum{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_maximum{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_position{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Quaternion m_orientation;
    quarn::math::Quaternion m_inverseOrientation;
    float m_radiusSquared = 0.0f;
    HandlerList m_inHandlers;
    HandlerList m_enterHandlers;
    HandlerList m_leaveHandlers;
    std::vector<EntityRefPtr> m_enteredQueue;
    std::vector<EntityRefPtr> m_insideList;
    std::string m_idString;
    std::string m_nodeName;
};

using TriggerRefPtr = quarn::core::RefPtr<Trigger>;

} // namespace quarn::pebblewick
