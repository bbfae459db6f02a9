#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/model/statical.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick {

// A floating marker of a level. It may bob up and down, may float held at
// its place by a spring, and shows a glowing corona above it while it is the
// active one. Buoys are numbered; scripts lead the player along them by
// switching on the next one.
class Buoy : public Statical
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"buoy"};

    Buoy() = default;
    // The corona is shared: it keeps glowing over the copy a restore brings.
    Buoy(const Buoy& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Buoy(*this); }
    // Remembers where the node stands: the spring pulls back there.
    void addToWorld(LevelServices* stage) override;
    // Bobbing, floating and the corona's place.
    void update(double time, double step) override;

    // Switches the first active buoy of the current level off and the one
    // numbered after it on (number 0 when none was active). False when there
    // is no such buoy; then none is active any more.
    static bool activateNextBuoy();

    std::int32_t getBuoyId() const { return m_buoyId; }
    void setBuoyId(std::int32_t id) { m_buoyId = id; }
    bool isActive() const { return m_active; }
    // On makes the corona, off removes it.
    void setActive(bool active);
    bool isSwinging() const { return m_swinging; }
    void setSwinging(bool swinging) { m_swinging = swinging; }
    bool isReturnToOrigin() const { return m_returnToOrigin; }
    void setReturnToOrigin(bool value) { m_returnToOrigin = value; }
    const std::string& getCorona() const { return m_coronaTexture; }
    void setCorona(const std::string& key) { m_coronaTexture = key; }
    float getRadius() const { return m_radius; }
    // The spring's force is divided by the radius: a radius that is not
    // above 0 is kept but logged, and such a buoy feels no pull.
    void setRadius(float radius);

    const quarn::math::Vector& getOriginPosition() const { return m_originPosition; }
    const quarn::math::Quaternion& getOriginRotation() const { return m_originRotation; }
    quarn::objects::Node* getCoronaNode() const { return m_coronaNode.get(); }

    // What the corona looks like and where it floats.
    static constexpr float CORONA_WIDTH = 16.0f;
    static constexpr float CORONA_HEIGHT = 12.0f;
    static constexpr int CORONA_ROWS = 4;
    static constexpr float CORONA_SPEED = 10.0f;
    static constexpr float CORONA_HEIGHT_ABOVE = 4.5f;

private:
    void createCorona();
    void removeCorona();
    void swing(double time);
    void pullToOrigin();

    quarn::math::Vector m_originPosition{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Quaternion m_originRotation;
    std::int32_t m_buoyId = -1;
    bool m_active = false;
    bool m_swinging = false;
    bool m_returnToOrigin = false;
    std::string m_coronaTexture = "materials.buoy.corona";
    quarn::objects::NodeRefPtr m_coronaNode;
    float m_radius = 20.0f;
};

using BuoyRefPtr = quarn::core::RefPtr<Buoy>;

} // namespace quarn::pebblewick
