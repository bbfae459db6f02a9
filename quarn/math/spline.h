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
    // rotation data); marks the tangents dirty. The key is to be filled at
    // once: a change made after the next evaluation goes unseen.
    ControlPoint& editControlPoint(std::size_t index);

    void addControlPoint(float time, const float* values);
    void setKeyValue(float time, float value);

    // Components at time t; kind is an Interpolation. The pointer is into a
    // key or into this spline's buffer, valid until the next change or
    // evaluation; null without points.
    const float* interpolate(float t, int kind)
    {
        // Most curves are three components without easing, sampled inside
        // their range: that case is evaluated here, without a call.
        if (kind == INTERPOLATION_CUBIC && m_plainCubic && t >= 0.0f && t < m_plainEnd)
            if (const float* result = interpolatePlainCubic(t))
                return result;
        return interpolateGeneral(t, kind);
    }
    // Rotation keys: the quaternion at time t (four floats), same pointer rules.
    const float* evaluate(float t);

    void calculateTangents();
    void calculateRotationTangents();

    static float ease(float u, float a, float b);

private:
    // Maps t into the spline's time range and finds the segment k → k + 1.
    // Returns a key's values when no blending is needed, else null with k and u set.
    const float* findSegment(float t, std::size_t& k, float& u) const;
    // The cubic result of a plain curve at a time inside its range; null at
    // a key's own time, whose values the general path returns.
    const float* interpolatePlainCubic(float t);
    const float* interpolateGeneral(float t, int kind);
    // The Hermite basis at e; one computation for every path, so a curve's
    // results do not depend on which path evaluated it.
    static void hermiteBasis(float e, float* h);
    // The blend of the segment's first `dimension` components; D, when it
    // is the dimension, gives a loop of fixed length the compiler unrolls
    // (the sums are the same either way).
    template <int D>
    static void hermite(const ControlPoint& from, const ControlPoint& to, const float* h, float* result,
                        int dimension = D);
    // Called whenever the tangents were made valid again.
    void tangentsCalculated();
    void markChanged();
    // Components handled; never more than a key can hold.
    int clampedDimension(int dimension) const;

    int m_dimension = 3;
    Loop m_loop = LOOP_CONSTANT;
    std::vector<ControlPoint> m_points;
    float m_result[ControlPoint::MAX_DIMENSION] = {};
    bool m_tangentsDirty = false;
    // Three components, two keys or more, valid tangents and no easing on
    // any segment: the curve interpolate() evaluates inline inside
    // [0, m_plainEnd), its last key's time. Cleared by every change and set
    // again when the tangents are recomputed.
    bool m_plainCubic = false;
    float m_plainEnd = 0.0f;
    // Where the last search ended: every key after the first up to
    // m_searchFrom has a time at or before m_searchTime, so a later time may
    // resume the walk there and find the same segment. Reset on every change
    // of the keys.
    mutable std::size_t m_searchFrom = 0;
    mutable float m_searchTime = 0.0f;
};

inline const float* Spline::interpolatePlainCubic(float t)
{
    const ControlPoint* points = m_points.data();
    std::size_t k = m_searchTime <= t ? m_searchFrom : 0;
    // t lies before the last key's time, so the walk stops at a segment.
    while (points[k + 1].time <= t)
        ++k;
    const ControlPoint& from = points[k];
    const ControlPoint& to = points[k + 1];
    if (from.time == t)
        return nullptr;
    // A walk that ended where the last one did keeps its older, earlier
    // time: the keys up to there are still at or before it.
    if (k != m_searchFrom) {
        m_searchFrom = k;
        m_searchTime = t;
    }
    float h[4];
    hermiteBasis((t - from.time) / (to.time - from.time), h);
    hermite<3>(from, to, h, m_result);
    return m_result;
}

inline void Spline::hermiteBasis(float e, float* h)
{
    const float e2 = e * e;
    const float e3 = e2 * e;
    h[0] = 2.0f * e3 - 3.0f * e2 + 1.0f;
    h[1] = 3.0f * e2 - 2.0f * e3;
    h[2] = e3 - 2.0f * e2 + e;
    h[3] = e3 - e2;
}

template <int D>
inline void Spline::hermite(const ControlPoint& from, const ControlPoint& to, const float* h, float* result,
                            int dimension)
{
    for (int i = 0; i < dimension; ++i)
        result[i] = from.values[i] * h[0] + to.values[i] * h[1] + from.tangentOut[i] * h[2] + to.tangentIn[i] * h[3];
}

} // namespace quarn::math
