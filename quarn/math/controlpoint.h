#pragma once

#include <cstdint>

namespace quarn::math {

// One key of a Spline. Rotation keys hold the quaternion in values 0 to 3,
// the accumulated angle in values 4 and the axis in values 5 to 7; their
// tangents hold control quaternions.
struct ControlPoint
{
    static constexpr int MAX_DIMENSION = 8;

    float values[MAX_DIMENSION] = {};
    float tangentIn[MAX_DIMENSION] = {};
    float tangentOut[MAX_DIMENSION] = {};
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
    float easeFrom = 0.0f;
    float easeTo = 0.0f;
    float time = 0.0f;
    std::int16_t dimension = 0;
};

} // namespace quarn::math
