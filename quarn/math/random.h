#pragma once

#include <cstdint>

namespace quarn::math {

// The engine's linear congruential generator: each module keeps its own.
class Random
{
public:
    // Seeded with the current calendar time in whole seconds.
    Random();
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // Advances the state and returns it scaled into [0, 1], both ends included.
    double next();

    std::uint64_t getState() const { return m_state; }
    void setState(std::uint64_t state) { m_state = state; }

private:
    std::uint64_t m_state;
};

} // namespace quarn::math
