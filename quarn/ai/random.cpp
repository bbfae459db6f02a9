#include "quarn/ai/random.h"

namespace quarn::ai {

int random(std::uint64_t& state, int min, int max)
{
    state = state * 4561u + 51349u;
    const auto r = static_cast<std::int32_t>(static_cast<std::uint32_t>(state));
    if (min > max)
        return r;
    // In 64 bits: max - min + 1 overflows an int for wide ranges.
    const std::int64_t range = static_cast<std::int64_t>(max) - min + 1;
    return static_cast<int>(min + ((r % range) + range) % range);
}

} // namespace quarn::ai
