/*
 * Keeps keys sorted by time and samples the curve between them. Every change marks the tangents
 * dirty, and the next sample that needs them recomputes them for all keys. Sampling first lets
 * findSegment map the time to a key or a segment, then blends the segment into m_result. Vector
 * and rotation sampling share the tangent fields and the dirty flag, so one spline should serve
 * only one of the two. Even a sample writes the search position and the buffer, so it is not a
 * read-only operation.
 */
#include "quarn/math/spline.h"

#include <algorithm>
#include <cmath>

#include "quarn/math/quaternion.h"

namespace quarn::math {

namespace {

Quaternion quaternionOf(const float* f) { return Quaternion(f[0], f[1], f[2], f[3]); }

void store(const Quaternion& q, float* f)
{
    f[0] = q.x;
    f[1] = q.y;
    f[2] = q.z;
    f[3] = q.w;
}

Quaternion scaled(const Quaternion& q, float s) { return Quaternion(q.x * s, q.y * s, q.z * s, q.w * s); }

// Kochanek–Bartels tangents of key from its neighbours; offsetIn and offsetOut
// shift the predecessor one period back and the successor one period ahead
// when a continuous loop wraps.
void kochanekBartels(const ControlPoint& previous, ControlPoint& key, const ControlPoint& next, float offsetIn,
                     float offsetOut, int dimension)
{
    const float tension = 1.0f - key.tension;
    const float c = key.continuity;
    const float bias = key.bias;
    const float absC = std::fabs(c);
    // Corrects for uneven key spacing. With keys at 0, 1 and 4 and no continuity, r is 0.5, adjIn
    // 0.5 and adjOut 1.5; even spacing gives 1 for both. At a continuity of ±1, r is 0 and both
    // factors are 1.
    const float r = 2.0f * (1.0f - absC) / (next.time - previous.time + offsetIn + offsetOut);
    const float adjIn = (key.time - previous.time + offsetIn) * r + absC;
    const float adjOut = (next.time - key.time + offsetOut) * r + absC;
    for (int j = 0; j < dimension; ++j) {
        const float forward = next.values[j] - key.values[j];
        const float backward = key.values[j] - previous.values[j];
        // With tension, continuity and bias at 0 and even spacing, both tangents are half the
        // difference between next and previous. A key tension of 1 makes them 0. Continuity enters
        // the two tangents with opposite signs, which is what makes them differ and puts a corner
        // at the key.
        key.tangentIn[j] = forward * tension * (1.0f - bias) * (1.0f + c) / 2.0f * adjIn +
                           backward * tension * (1.0f + bias) * (1.0f - c) / 2.0f * adjIn;
        key.tangentOut[j] = forward * tension * (1.0f - bias) * (1.0f - c) / 2.0f * adjOut +
                            backward * tension * (1.0f + bias) * (1.0f + c) / 2.0f * adjOut;
    }
}

} // namespace

// Clearing m_plainCubic keeps the inline path in the header off stale tangents. The search
// restarts at the first key because indices may have shifted; index 0 is valid for any
// m_searchTime.
void Spline::markChanged()
{
    m_tangentsDirty = true;
    m_plainCubic = false;
    m_searchFrom = 0;
}

// Both tangent calculators call this first, even with too few keys for a segment, so the dirty
// flag is cleared in every case.
void Spline::tangentsCalculated()
{
    m_tangentsDirty = false;
    const std::size_t n = m_points.size();
    bool plain = n >= 2 && m_dimension == 3;
    // A segment is eased by the sum of its start key's easeFrom and its end key's easeTo; one
    // non-zero sum sends the whole curve down the general path.
    for (std::size_t k = 0; plain && k + 1 < n; ++k)
        plain = m_points[k].easeFrom + m_points[k + 1].easeTo == 0.0f;
    m_plainCubic = plain;
    m_plainEnd = plain ? m_points.back().time : 0.0f;
}

void Spline::setLoop(Loop loop)
{
    if (loop == m_loop)
        return;
    m_loop = loop;
    // The loop mode changes the tangents of the end keys but no key times, so the search position
    // can stay.
    m_tangentsDirty = true;
    m_plainCubic = false;
}

ControlPoint& Spline::editControlPoint(std::size_t index)
{
    // An index out of range throws std::out_of_range before anything is marked. Nothing sorts the
    // keys again afterwards, so an edit must not move a key's time past its neighbours.
    ControlPoint& point = m_points.at(index);
    markChanged();
    return point;
}

int Spline::clampedDimension(int dimension) const
{
    return std::clamp(dimension, 0, ControlPoint::MAX_DIMENSION);
}

void Spline::addControlPoint(float time, const float* values)
{
    ControlPoint point;
    point.time = time;
    point.dimension = static_cast<std::int16_t>(clampedDimension(m_dimension));
    std::copy(values, values + point.dimension, point.values);
    m_points.push_back(point);
    // A stable sort puts a new key behind existing ones of the same time. Sorting moves elements,
    // so references to keys obtained earlier no longer hold.
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const ControlPoint& a, const ControlPoint& b) { return a.time < b.time; });
    markChanged();
}

// Matches the time exactly. An existing key changes only in its first component; a new one gets 0
// in the others.
void Spline::setKeyValue(float time, float value)
{
    auto found = std::find_if(m_points.begin(), m_points.end(),
                              [time](const ControlPoint& p) { return p.time == time; });
    if (found != m_points.end()) {
        found->values[0] = value;
        markChanged();
        return;
    }
    float values[ControlPoint::MAX_DIMENSION] = {value};
    addControlPoint(time, values);
}

// Needs at least one key, which the callers check. Leaves k and u for the caller to use only when
// it returns null.
const float* Spline::findSegment(float t, std::size_t& k, float& u) const
{
    const std::size_t n = m_points.size();
    if (n == 1)
        return m_points[0].values;
    const float last = m_points.back().time;
    // A loop of no length has nothing to wrap into: it answers as a curve
    // that holds its ends.
    if (m_loop == LOOP_CONSTANT || last <= 0.0f) {
        if (t < 0.0f)
            return m_points[0].values;
    } else if (t > last || t < 0.0f) [[unlikely]] {
        // With the last key at 2, a time of 5 maps to 1 and -0.5 maps to 1.5. A time equal to the
        // last key's is not wrapped and gives that key.
        t = std::fmod(t, last);
        if (t < 0.0f)
            t += last;
    }
    // Sampling runs forward in time, so the walk resumes where the last one
    // stopped; it ends at the same key as a walk from the first.
    k = m_searchFrom < n && m_searchTime <= t ? m_searchFrom : 0;
    // Ends at the last key at or before t, so of several keys sharing a time the latest in order
    // answers.
    while (k + 1 < n && m_points[k + 1].time <= t)
        ++k;
    m_searchFrom = k;
    m_searchTime = t;
    // Beyond the last key there is no segment left, so a constant curve holds its final value
    // here.
    if (m_points[k].time == t || k + 1 == n)
        return m_points[k].values;
    u = (t - m_points[k].time) / (m_points[k + 1].time - m_points[k].time);
    return nullptr;
}

// Kept out of line, so the inline common case in the header stays small.
__attribute__((noinline)) const float* Spline::interpolateGeneral(float t, int kind)
{
    if (m_points.empty())
        return nullptr;
    std::size_t k = 0;
    float u = 0.0f;
    // On a key or past the end the result points into the key itself, and m_result stays
    // untouched.
    if (const float* key = findSegment(t, k, u))
        return key;
    const ControlPoint& from = m_points[k];
    const ControlPoint& to = m_points[k + 1];
    const int dimension = clampedDimension(m_dimension);
    if (kind == INTERPOLATION_CUBIC) {
        // The references from and to survive this call, since it rewrites tangents in place and
        // never resizes the vector.
        if (m_tangentsDirty) [[unlikely]]
            calculateTangents();
        // Keys without easing are the common case; skip the call.
        const float e = from.easeFrom + to.easeTo == 0.0f ? u : ease(u, from.easeFrom, to.easeTo);
        float h[4];
        hermiteBasis(e, h);
        if (dimension == 3)
            hermite<3>(from, to, h, m_result);
        else
            hermite<0>(from, to, h, m_result, dimension);
        return m_result;
    }
    // Linear blending uses the raw u; easing applies to cubic curves and rotations only.
    if (kind == INTERPOLATION_LINEAR) {
        for (int i = 0; i < dimension; ++i)
            m_result[i] = from.values[i] * (1.0f - u) + to.values[i] * u;
        return m_result;
    }
    // Step interpolation, and any other value of kind, holds the earlier key until the next one is
    // reached.
    return from.values;
}

// Expects keys with a quaternion in the first four values and an accumulated angle in the fifth.
// The tangent fields hold control quaternions here, not slopes.
const float* Spline::evaluate(float t)
{
    if (m_points.empty())
        return nullptr;
    std::size_t k = 0;
    float u = 0.0f;
    if (const float* key = findSegment(t, k, u))
        return key;
    if (m_tangentsDirty)
        calculateRotationTangents();
    const ControlPoint& from = m_points[k];
    const ControlPoint& to = m_points[k + 1];
    const float e = ease(u, from.easeFrom, to.easeTo);
    // Whole extra turns between the keys' accumulated angles, towards zero.
    const float spin = std::trunc((to.values[4] - from.values[4]) * 0.15915494f);
    const Quaternion q = Quaternion::squad(quaternionOf(from.values), quaternionOf(to.values),
                                           quaternionOf(from.tangentOut), quaternionOf(to.tangentIn), e, spin);
    store(q, m_result);
    return m_result;
}

void Spline::calculateTangents()
{
    tangentsCalculated();
    const std::size_t n = m_points.size();
    if (n < 2)
        return;
    const int d = clampedDimension(m_dimension);
    // Without tension both tangents equal the difference, and the Hermite blend reduces to a
    // straight line. The two outer tangents belong to no segment.
    if (n == 2) {
        ControlPoint& p0 = m_points[0];
        ControlPoint& p1 = m_points[1];
        for (int i = 0; i < d; ++i) {
            const float difference = p1.values[i] - p0.values[i];
            p0.tangentIn[i] = 0.0f;
            p0.tangentOut[i] = difference * (1.0f - p0.tension);
            p1.tangentIn[i] = difference * (1.0f - p1.tension);
            p1.tangentOut[i] = 0.0f;
        }
        return;
    }
    for (std::size_t k = 1; k + 1 < n; ++k)
        kochanekBartels(m_points[k - 1], m_points[k], m_points[k + 1], 0.0f, 0.0f,
                        clampedDimension(m_points[k].dimension));

    const std::size_t e = n - 1;
    ControlPoint& first = m_points[0];
    ControlPoint& last = m_points[e];
    if (m_loop == LOOP_CONTINUOUS) {
        // The last key's time is the length of the loop, the same period findSegment wraps by.
        const float period = last.time;
        kochanekBartels(last, first, m_points[1], period, 0.0f, clampedDimension(first.dimension));
        kochanekBartels(m_points[e - 1], last, first, 0.0f, period, clampedDimension(last.dimension));
        return;
    }
    // At least three keys are left at this point, so index 2 and e - 2 exist; with exactly three,
    // they are the opposite ends.
    const ControlPoint& second = m_points[1];
    const ControlPoint& third = m_points[2];
    const ControlPoint& beforeLast = m_points[e - 1];
    const ControlPoint& twoBeforeLast = m_points[e - 2];
    for (int i = 0; i < d; ++i) {
        first.tangentOut[i] = (third.values[i] - first.values[i]) * (second.time - first.time) /
                                  (2.0f * (third.time - first.time)) * (1.0f - first.tension) +
                              (second.values[i] - first.values[i]) * 1.5f * (1.0f - first.tension);
        last.tangentIn[i] = (last.values[i] - twoBeforeLast.values[i]) * (last.time - beforeLast.time) /
                                (2.0f * (last.time - twoBeforeLast.time)) * (1.0f - last.tension) +
                            (last.values[i] - beforeLast.values[i]) * 1.5f * (1.0f - last.tension);
    }
}

void Spline::calculateRotationTangents()
{
    tangentsCalculated();
    const std::size_t n = m_points.size();
    // Two keys are not wrapped, as the predecessor and successor would be the same key.
    const bool wrap = m_loop == LOOP_CONTINUOUS && n > 2;
    const Quaternion none(0.0f, 0.0f, 0.0f, 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
        bool hasPrevious = k > 0;
        bool hasNext = k + 1 < n;
        // For k = 0 this wraps around to a huge unsigned value, which is never used as an index:
        // it is replaced when wrapping and otherwise guarded by hasPrevious.
        std::size_t previous = k - 1;
        std::size_t next = k + 1;
        if (wrap && !hasPrevious) {
            hasPrevious = true;
            previous = n - 1;
        }
        if (wrap && !hasNext) {
            hasNext = true;
            next = 0;
        }
        ControlPoint& key = m_points[k];
        const Quaternion q = quaternionOf(key.values);
        Quaternion logPrevious = hasPrevious ? Quaternion::logDifference(quaternionOf(m_points[previous].values), q) : none;
        Quaternion logNext = hasNext ? Quaternion::logDifference(q, quaternionOf(m_points[next].values)) : none;
        // An end key borrows the step of its one neighbour, as if the motion went on evenly. A
        // lone key has two zero steps, and its control quaternions become the key itself.
        if (!hasPrevious)
            logPrevious = logNext;
        if (!hasNext)
            logNext = logPrevious;

        const float c = key.continuity;
        const float absC = std::fabs(c);
        float adjIn = 1.0f;
        float adjOut = 1.0f;
        if (hasPrevious && hasNext) {
            const float tp = m_points[previous].time;
            const float ts = m_points[next].time;
            const float r = 2.0f * (1.0f - absC) / (ts - tp);
            adjIn = (key.time - tp) * r + absC;
            adjOut = (ts - key.time) * r + absC;
        }
        const float tension = 1.0f - key.tension;
        const float bias = key.bias;
        // With all parameters 0 and both factors 1, x and y are both (logPrevious - logNext) / 4,
        // so equal steps on either side give 0 and leave the control quaternions at the key. The
        // logs have w = 0, so the exponent sees the vector part alone.
        const Quaternion x =
            scaled(logNext, tension * (1.0f - bias) * (1.0f - c) / 4.0f * adjOut - 0.5f) +
            scaled(logPrevious, tension * (1.0f + bias) * (1.0f + c) / 4.0f * adjOut);
        const Quaternion y =
            scaled(logNext, -tension * (1.0f - bias) * (1.0f + c) / 4.0f * adjIn) +
            scaled(logPrevious, 0.5f - tension * (1.0f + bias) * (1.0f - c) / 4.0f * adjIn);
        store(q * x.exponent(), key.tangentIn);
        store(q * y.exponent(), key.tangentOut);
    }
}

// Speeds up over the first a of the segment, runs evenly, then slows down over the last b. For a =
// b = 0.25, m is 2/3; the pieces meet at 1/6 for u = 0.25 and at 5/6 for u = 0.75.
float Spline::ease(float u, float a, float b)
{
    const float s = a + b;
    if (s == 0.0f)
        return u;
    // Overlapping phases are shrunk in proportion until they fill the segment exactly: 1 and 1
    // become 0.5 and 0.5.
    if (s > 1.0f) {
        a /= s;
        b /= s;
    }
    const float m = 1.0f / (2.0f - a - b);
    if (u < a)
        return m * u * u / a;
    if (u < 1.0f - b)
        return m * (2.0f * u - a);
    return 1.0f - m * (1.0f - u) * (1.0f - u) / b;
}

} // namespace quarn::math
