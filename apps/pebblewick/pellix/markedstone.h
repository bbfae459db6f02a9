#pragma once

#include <vector>

#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/entity.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix::cutmechanics {

// One hit of a sweep ray on a stone.
struct RayHitSample
{
    quarn::math::Vector position;
    // Between the ray direction and the negated surface normal.
    float angle = 0.0f;
    // Where on the drawn line the ray points (0 at its start, 1 at its end).
    float t = 0.0f;
    float distance = 0.0f;
};

// An entity the sweep rays hit, with every hit and the part of the line
// that covers it. Compared by entity identity.
struct MarkedStone
{
    MarkedStone() = default;
    // Takes the entity's pose from its node, or from its body without one.
    explicit MarkedStone(Entity* entity, float minHitDistance = 100.0f);

    bool operator==(const MarkedStone& other) const { return m_entity == other.m_entity; }

    EntityRefPtr m_entity;
    CrystalRefPtr m_crystal;
    quarn::math::Vector m_position{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Quaternion m_orientation{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_linearVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_angularVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_tooClose = false;
    bool m_tooFar = false;
    float m_tMin = 1.0f;
    float m_tMax = 0.0f;
    float m_minHitDistance = 100.0f;
    std::vector<RayHitSample> m_samples;
};

using MarkedStoneList = std::vector<MarkedStone>;

} // namespace quarn::pebblewick::pellix::cutmechanics
