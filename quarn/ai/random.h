#pragma once

#include <cstdint>

namespace quarn::ai {

// One step of a linear congruential generator over the caller's state,
// answering an integer in [min, max]; with min > max the raw 32-bit draw.
int random(std::uint64_t& state, int min, int max);

} // namespace quarn::ai
