#pragma once

namespace quarn::pebblewick {

// One key of a facial animation: from its time on, the face texture shows
// at offset (u, v).
struct FacialAnimationFrame
{
    FacialAnimationFrame() = default;
    FacialAnimationFrame(float u, float v, double time) : u(u), v(v), time(time) {}

    bool operator==(const FacialAnimationFrame& other) const = default;

    float u = 0.0f;
    float v = 0.0f;
    // In seconds.
    double time = 0.0;
};

} // namespace quarn::pebblewick
