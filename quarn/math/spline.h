#pragma once

#include <cstddef>
#include <vector>

#include "quarn/math/controlpoint.h"

namespace quarn::math {

// Keyframe curve over time-sorted control points: step, linear or
// Kochanek–Bartels interpolation of vectors, or squad of rotation keys.
// Tangents are recomputed lazily after a change.
class Spline
{
public:
    enum Loop
    {
        LOOP_CONSTANT = 0,
        LOOP_REPEAT = 1,
        LOOP_CONTINUOUS = 2
    };

    enum Interpolation
    {
        INTERPOLATION_STEP = 0,
        INTERPOLATION_LINEAR = 1,
        INTERPOLATION_CUBIC = 2
    };

    Spline() = default;
    Spline(const Spline& other) = default;
    explicit Spline(int dimension) : m_dimension(dimension) {}
    Spline& operator=(const Spline& other) = default;

    int getDimension() const { return m_dimension; }
    Loop getLoop() const { return m_loop; }
    void setLoop(Loop loop);
    bool areTangentsDirty() const { return m_tangentsDirty; }
    const std::vector<ControlPoint>& getControlPoints() const { return m_points; }
    // Lets key writers fill fields addControlPoint leaves at 0 (parameters,
    // rotation data); marks the tangents dirty.
    ControlPoint& editControlPoint(std::size_t index);

    void addControlPoint(float time, const float* values);
    void setKeyValue(float time, float value);

    // Components at time t; kind is an Interpolation. The pointer is into a
    // key or into this spline's buffer, valid until the next change or
    // evaluation; null without points.
    const float* interpolate(float t, int kind);
    // Rotation keys: the quaternion at time t (four floats), same pointer rules.
    const float* evaluate(float t);

    void calculateTangents();
    void calculateRotationTangents();

    static float ease(float u, float a, float b);

private:
    // Maps t into the spline's time range and finds the segment k → k + 1.
    // Returns a key's values when no blending is needed, else null with k and u set.
    const float* findSegment(float t, std::size_t& k, float& u) const;
    // The cubic result of a three-component curve without easing at a time
    // inside its range; null for any other case.
    const float* interpolateCubic3(float t);
    const float* interpolateGeneral(float t, int kind);
    // Components handled; never more than a key can hold.
    int clampedDimension(int dimension) const;

    int m_dimension = 3;
    Loop m_loop = LOOP_CONSTANT;
    std::vector<ControlPoint> m_points;
    float m_result[ControlPoint::MAX_DIMENSION] = {};
    bool m_tangentsDirty = false;
    // Where the last search ended: every key after the first up to
    // m_searchFrom has a time at or before m_searchTime, so a later time may
    // resume the walk there and find the same segment. Reset on every change
    // of the keys.
    mutable std::size_t m_searchFrom = 0;
    mutable float m_searchTime = 0.0f;
};

} // namespace quarn::math
