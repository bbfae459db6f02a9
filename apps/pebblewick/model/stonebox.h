#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/model/entity.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/math/quaternion.h"

namespace quarn::pebblewick {

class Crystal;

// An invisible spawn volume of a level: asked for a stone, it makes a
// dynamic crystal of random size at a random place inside itself from a
// stone model resource and adds it to its world.
class StoneBox : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"stonebox"};

    StoneBox();
    StoneBox(const StoneBox& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new StoneBox(*this); }

    // The new stone, added to the box's world; null, logged, when the
    // resource has no visual, the scale is not positive or the crystal
    // density gives no mass. The caller holds its own reference to keep it.
    Crystal* createStone();

    const std::string& getResourceId() const { return m_resourceId; }
    void setResourceId(const std::string& id) { m_resourceId = id; }
    std::int32_t getStoneId() const { return m_stoneId; }
    void setStoneId(std::int32_t id) { m_stoneId = id; }
    float getMinScale() const { return m_minScale; }
    void setMinScale(float scale) { m_minScale = scale; }
    float getMaxScale() const { return m_maxScale; }
    void setMaxScale(float scale) { m_maxScale = scale; }
    bool isPerformatable() const { return m_performatable; }
    void setPerformatable(bool value) { m_performatable = value; }
    const quarn::math::AxisAlignedBox& getAabox() const { return m_aabox; }
    void setAabox(const quarn::math::AxisAlignedBox& box) { m_aabox = box; }
    const quarn::math::Quaternion& getOrientation() const { return m_orientation; }
    void setOrientation(const quarn::math::Quaternion& orientation) { m_orientation = orientation; }
    const quarn::math::Vector& getPosition() const { return m_position; }
    void setPosition(const quarn::math::Vector& position) { m_position = position; }

private:
    std::string m_resourceId = "stone01";
    std::int32_t m_stoneId = -1;
    float m_minScale = 1.0f;
    float m_maxScale = 1.0f;
    bool m_performatable = true;
    quarn::math::AxisAlignedBox m_aabox;
    quarn::math::Quaternion m_orientation{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_position{0.0f, 0.0f, 0.0f, 1.0f};
};

using StoneBoxRefPtr = quarn::core::RefPtr<StoneBox>;

} // namespace quarn::pebblewick
