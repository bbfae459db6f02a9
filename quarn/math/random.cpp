/*
 * Steps a 64-bit linear congruential state; generators default-constructed within the same second
 * start alike and yield the same sequence.
 */
#include "quarn/math/random.h"

#include <ctime>
#include <limits>

namespace quarn::math {

Random::Random() : m_state(static_cast<std::uint64_t>(std::time(nullptr))) {}

double Random::next()
{
    // Unsigned arithmetic wraps modulo 2^64.
    m_state = m_state * 4561u + 51349u;
    return static_cast<double>(m_state) / static_cast<double>(std::numeric_limits<std::uint64_t>::max());
}

} // namespace quarn::math
