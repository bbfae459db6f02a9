#pragma once

#include <cstdint>

#include "apps/pebblewick/model/entity.h"
#include "quarn/math/orientedbox.h"

namespace quarn::pebblewick {

// An invisible oriented box of a level that crystals refer to for their
// cuts; in the world it is a ghost body that reports no contacts.
class CutBox : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"cutbox"};
    // The ghost's collision filter.
    static constexpr std::int32_t COLLISION_GROUP = 64;
    static constexpr std::int32_t COLLISION_MASK = 128;

    CutBox();
    CutBox(const CutBox& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new CutBox(*this); }
    // The ghost body; the entity's own steps do not run.
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void applyMaterial(renderer::LevelRenderPass*) override {}
    void update(double, double) override {}

    std::int32_t getCutBoxId() const { return m_cutBoxId; }
    void setCutBoxId(std::int32_t id) { m_cutBoxId = id; }
    const quarn::math::OrientedBox& getBox() const { return m_box; }
    void setBox(const quarn::math::OrientedBox& box) { m_box = box; }

private:
    std::int32_t m_cutBoxId = -1;
    quarn::math::OrientedBox m_box;
};

using CutBoxRefPtr = quarn::core::RefPtr<CutBox>;

} // namespace quarn::pebblewick
