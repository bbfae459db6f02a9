#pragma once

#include "apps/pebblewick/model/stone/followobjectstate.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::stone {

// Circles the followed entity: the stone's place on the circle turns with
// the absolute time, spread among the stones by a director.
class CircleState : public FollowObjectState
{
public:
    // Places one stone among the stones circling together.
    class CircleDirector
    {
    public:
        virtual ~CircleDirector() = default;
        virtual void getSlot(const CircleState* state, int& index, int& count) = 0;
    };

    StoneState* clone() const override { return new CircleState(*this); }
    bool step(double time, double dt) override;

    CircleDirector* getDirector() const { return m_director; }
    void setDirector(CircleDirector* director) { m_director = director; }
    const quarn::math::Vector& getAxis() const { return m_axis; }
    void setAxis(const quarn::math::Vector& axis) { m_axis = axis; }
    float getRadius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }

private:
    CircleDirector* m_director = nullptr;
    quarn::math::Vector m_axis{0.0f, 1.0f, 0.0f, 0.0f};
    float m_radius = 10.0f;
    float m_speed = 3.1415927f;
};

} // namespace quarn::pebblewick::stone
