#pragma once

#include "apps/pebblewick/renderer/passworld.h"

namespace quarn::pebblewick {

class WorldModel;

// The game's render passes' view of a level's world model and player.
class LevelPassWorld : public renderer::PassWorld
{
public:
    explicit LevelPassWorld(WorldModel* world = nullptr) : m_world(world) {}

    void setWorldModel(WorldModel* world) { m_world = world; }

    bool findEntityType(const quarn::objects::Node* node, quarn::core::Identifier& type) const override;
    bool hasPlayer() const override;
    bool isAiming() const override;
    void heldStoneNodes(std::vector<quarn::objects::Node*>& nodes) const override;
    void entityBoxes(quarn::core::Identifier type, std::vector<quarn::math::OrientedBox>& boxes) const override;

    // The finder the passes use: the current stage's world when that stage
    // is a level with a world model.
    static renderer::PassWorld* findCurrent();
    // Hands the finder to the passes; from the start-up registrations.
    static void install();

private:
    WorldModel* m_world;
};

} // namespace quarn::pebblewick
