#pragma once

#include "apps/pebblewick/model/crystal.h"

namespace quarn::pebblewick {

// A flying piece of a destroyed crystal: no body, no collisions; it moves,
// spins and falls under its world's gravity for its lifetime, then leaves.
class FragmentedCrystal : public Crystal
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"fragcrystal"};
    static constexpr double LIFETIME = 3.0;

    FragmentedCrystal();
    FragmentedCrystal(const FragmentedCrystal& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new FragmentedCrystal(*this); }
    void update(double time, double step) override;

    double getLifetime() const { return m_lifetime; }
    void setLifetime(double seconds) { m_lifetime = seconds; }
    const quarn::math::Vector& getVelocity() const { return m_velocity; }
    void setVelocity(const quarn::math::Vector& velocity) { m_velocity = velocity; }
    const quarn::math::Vector& getAngularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(const quarn::math::Vector& velocity) { m_angularVelocity = velocity; }

private:
    double m_lifetime = LIFETIME;
    quarn::math::Vector m_velocity{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_angularVelocity{0.0f, 0.0f, 0.0f, 1.0f};
};

using FragmentedCrystalRefPtr = quarn::core::RefPtr<FragmentedCrystal>;

} // namespace quarn::pebblewick
