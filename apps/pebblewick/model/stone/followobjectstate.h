#pragma once

#include <cstdint>

#include "apps/pebblewick/model/stone/followpointstate.h"

namespace quarn::pebblewick::stone {

// Follows an entity of the current level by its id; ends when the entity
// is gone.
class FollowObjectState : public FollowPointState
{
public:
    StoneState* clone() const override { return new FollowObjectState(*this); }
    bool step(double time, double dt) override;

    std::int32_t getFollowEntityId() const { return m_followEntity; }
    void setFollowEntityId(std::int32_t id) { m_followEntity = id; }
    // Looked up in the current level's world model; null when missing.
    Entity* getFollowEntity() const;
    void setFollowEntity(Entity* entity);

protected:
    // Moves the point onto the followed entity; false when it is gone.
    bool trackEntity();

private:
    std::int32_t m_followEntity = -1;
};

} // namespace quarn::pebblewick::stone
