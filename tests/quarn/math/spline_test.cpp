/*
 * Checks keyed curves: key storage, the interpolation kinds, loop modes, easing, tangents and
 * rotation keys. The loop mode first holds or wraps the time, then the segment around it is found
 * and its two keys are blended; a time that falls on a key gives back that key's own array. Cubic
 * sampling works out tangents when they are marked out of date, so tests sample or call
 * calculateTangents before they read tangents. A spline also keeps its last search position and a
 * short path for three components, which the later tests compare with fresh or wider curves.
 */
#include "quarn/math/spline.h"

#include "quarn/math/quaternion.h"
#include "tests/quarn/math/mathtesting.h"

using quarn::math::Quaternion;
using quarn::math::Spline;
using quarn::math::Vector;
using quarn::math::testing::near;
using quarn::math::testing::PI;

namespace {

const Spline::Loop LOOPS[] = {Spline::LOOP_CONSTANT, Spline::LOOP_REPEAT, Spline::LOOP_CONTINUOUS};
const int KINDS[] = {Spline::INTERPOLATION_STEP, Spline::INTERPOLATION_LINEAR, Spline::INTERPOLATION_CUBIC};

// One component: keys at times 0, 1, 2, 3 with values 0, 1, 2, 3 (a straight line).
Spline line()
{
    Spline spline(1);
    for (int i = 0; i < 4; ++i) {
        // The spline must copy the values, as this local is gone before the curve is sampled.
        const float value = static_cast<float>(i);
        spline.addControlPoint(value, &value);
    }
    return spline;
}

TEST(Spline, EmptyAndSinglePoint)
{
    Spline empty;
    EXPECT_EQ(nullptr, empty.interpolate(0.5f, Spline::INTERPOLATION_CUBIC));
    EXPECT_EQ(nullptr, empty.evaluate(0.5f));

    Spline single(2);
    const float values[2] = {4, 5};
    single.addControlPoint(1.0f, values);
    // With one key there is no segment and no period, so the result is that key's own array; the
    // comparison is of pointers, not of numbers.
    for (Spline::Loop loop : LOOPS) {
        single.setLoop(loop);
        for (float t : {-3.0f, 0.0f, 1.0f, 7.5f}) {
            for (int kind : KINDS)
                EXPECT_EQ(single.getControlPoints()[0].values, single.interpolate(t, kind)) << loop << " " << t;
            EXPECT_EQ(single.getControlPoints()[0].values, single.evaluate(t));
        }
    }
}

TEST(Spline, KeysAreReturnedUnblended)
{
    Spline spline = line();
    // On a key nothing is blended or copied, so pointers must match. Time 3 ends the curve and
    // must give the last key, not wrap to the first, even in the looping modes.
    for (Spline::Loop loop : LOOPS) {
        spline.setLoop(loop);
        for (int kind : KINDS)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(spline.getControlPoints()[k].values, spline.interpolate(static_cast<float>(k), kind))
                    << loop << " " << kind << " " << k;
    }
}

// Value at t for each interpolation kind and loop mode on the line 0, 1, 2, 3.
TEST(Spline, ValuesBetweenKeysPerKindAndLoop)
{
    struct Case
    {
        Spline::Loop loop;
        float t;
        float step;
        float linear;
        float cubic;
    };
    // The first segment bulges: point 0's tangent is 2 by the end formula,
    // point 1's is the central difference 1.
    const float bulge = 0.5f + 2 * 0.125f - 1 * 0.125f;
    // Cubic weights at u = 0.25: 3u² − 2u³ = 0.15625 for the end value, u³ − 2u² + u = 0.140625
    // for the outgoing tangent and u³ − u² = −0.046875 for the incoming one. The start value is 0
    // and drops out, which leaves 0.390625.
    const float bulgeAtQuarter = 0.15625f + 2 * 0.140625f - 1 * 0.046875f;
    // The period is 3: 7.5 wraps to 1.5, and −0.25 to 2.75, not to a negative time. Time 6 wraps
    // to 0, although 3 itself gives the last key. The curve is symmetric, so the value at 2.75 is
    // 3 less the one at 0.25.
    const Case cases[] = {
        {Spline::LOOP_CONSTANT, 1.5f, 1, 1.5f, 1.5f},
        {Spline::LOOP_CONSTANT, 0.5f, 0, 0.5f, bulge},
        {Spline::LOOP_CONSTANT, 0.25f, 0, 0.25f, bulgeAtQuarter},
        {Spline::LOOP_CONSTANT, -1, 0, 0, 0},
        {Spline::LOOP_CONSTANT, 8, 3, 3, 3},
        {Spline::LOOP_REPEAT, 3.25f, 0, 0.25f, bulgeAtQuarter},
        {Spline::LOOP_REPEAT, 7.5f, 1, 1.5f, 1.5f},
        {Spline::LOOP_REPEAT, -0.25f, 2, 2.75f, 3 - bulgeAtQuarter},
        {Spline::LOOP_REPEAT, 6, 0, 0, 0},
        {Spline::LOOP_CONTINUOUS, 4.5f, 1, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        Spline spline = line();
        spline.setLoop(c.loop);
        EXPECT_FLOAT_EQ(c.step, *spline.interpolate(c.t, Spline::INTERPOLATION_STEP)) << c.loop << " " << c.t;
        EXPECT_FLOAT_EQ(c.linear, *spline.interpolate(c.t, Spline::INTERPOLATION_LINEAR)) << c.loop << " " << c.t;
        EXPECT_FLOAT_EQ(c.cubic, *spline.interpolate(c.t, Spline::INTERPOLATION_CUBIC)) << c.loop << " " << c.t;
    }
}

TEST(Spline, EndTangentsPerLoopMode)
{
    struct Case
    {
        Spline::Loop loop;
        float firstOut;
        float lastIn;
    };
    // Values 0, 2, 4, 2 at times 0, 1, 2, 3.
    const Case cases[] = {
        {Spline::LOOP_CONSTANT, 4, -3},
        {Spline::LOOP_REPEAT, 4, -3},
        // Wrapping: the last key is the first's predecessor one period earlier.
        {Spline::LOOP_CONTINUOUS, 0, -4},
    };
    for (const Case& c : cases) {
        Spline spline(1);
        const float values[] = {0, 2, 4, 2};
        for (int i = 0; i < 4; ++i)
            spline.addControlPoint(static_cast<float>(i), &values[i]);
        spline.setLoop(c.loop);
        // Sampled for its side effect: the cubic kind computes the tangents read below.
        spline.interpolate(0.5f, Spline::INTERPOLATION_CUBIC);
        EXPECT_FLOAT_EQ(c.firstOut, spline.getControlPoints()[0].tangentOut[0]) << c.loop;
        EXPECT_FLOAT_EQ(c.lastIn, spline.getControlPoints()[3].tangentIn[0]) << c.loop;
        EXPECT_FLOAT_EQ(2, spline.getControlPoints()[1].tangentOut[0]) << c.loop;
    }
}

TEST(Spline, KochanekBartelsParameters)
{
    struct Case
    {
        const char* name;
        float tension;
        float continuity;
        float bias;
        float in;
        float out;
    };
    // Keys (0, 0), (1, 1), (3, 5): uneven spacing scales the two tangents.
    const Case cases[] = {
        {"plain", 0, 0, 0, 5.0f / 3, 10.0f / 3},
        {"tension", 0.5f, 0, 0, 5.0f / 6, 5.0f / 3},
        {"continuity", 0, 0.5f, 0, 3.25f * (5.0f / 6), 1.75f * (7.0f / 6)},
        {"bias", 0, 0, 0.5f, 1.75f * (2.0f / 3), 1.75f * (4.0f / 3)},
    };
    for (const Case& c : cases) {
        Spline spline(1);
        const float values[] = {0, 1, 5};
        for (int i = 0; i < 3; ++i)
            spline.addControlPoint(i == 2 ? 3.0f : static_cast<float>(i), &values[i]);
        quarn::math::ControlPoint& key = spline.editControlPoint(1);
        key.tension = c.tension;
        key.continuity = c.continuity;
        key.bias = c.bias;
        spline.calculateTangents();
        EXPECT_FLOAT_EQ(c.in, spline.getControlPoints()[1].tangentIn[0]) << c.name;
        EXPECT_FLOAT_EQ(c.out, spline.getControlPoints()[1].tangentOut[0]) << c.name;
    }
}

TEST(Spline, TwoKeysAndTension)
{
    Spline spline(2);
    const float from[] = {1, 10};
    const float to[] = {3, 20};
    // Added in reverse: insertion sorts by time, so the key at time 0 becomes key 0.
    spline.addControlPoint(2, to);
    spline.addControlPoint(0, from);
    EXPECT_FLOAT_EQ(1.0f, spline.getControlPoints()[0].values[0]);
    // Zero tension: tangents are the difference of the keys, so the cubic is the line.
    const float* value = spline.interpolate(0.5f, Spline::INTERPOLATION_CUBIC);
    EXPECT_FLOAT_EQ(1.5f, value[0]);
    EXPECT_FLOAT_EQ(12.5f, value[1]);
    // The incoming tangent is the full difference 10, not 10 / 2: tangents are per segment, not
    // per unit of time.
    EXPECT_FLOAT_EQ(20.0f, spline.getControlPoints()[1].tangentIn[1] + spline.getControlPoints()[0].values[1]);

    // Editing a key must mark the tangents computed above as out of date, or the curve would stay
    // a straight line.
    spline.editControlPoint(0).tension = 1;
    spline.editControlPoint(1).tension = 1;
    // Zero tangents: the smooth step 3u² − 2u³.
    EXPECT_FLOAT_EQ(1.0f + 2.0f * 0.15625f, spline.interpolate(0.5f, Spline::INTERPOLATION_CUBIC)[0]);
}

TEST(Spline, Ease)
{
    struct Case
    {
        float u;
        float a;
        float b;
        float expected;
    };
    // a and b are the shares of the segment spent speeding up and slowing down. Below a the result
    // is u² / a / (2 − a − b), so u = 0.25 with a = 0.5 gives 0.0625 / 0.5 / 1.5, and the end
    // mirrors it. In the second case a + b is 1.2, more than the segment; symmetry still puts the
    // midpoint at 0.5.
    const Case cases[] = {
        {0.3f, 0, 0, 0.3f},         {0.5f, 0.6f, 0.6f, 0.5f},   {0.25f, 0.5f, 0, 0.0625f / 0.5f / 1.5f},
        {0.5f, 0.25f, 0.25f, 0.5f}, {0.75f, 0, 0.5f, 1 - 0.0625f / 0.5f / 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, Spline::ease(c.u, c.a, c.b)) << c.u << " " << c.a << " " << c.b;

    // Cubic evaluation eases, linear does not.
    Spline spline(1);
    const float values[] = {0, 1};
    spline.addControlPoint(0, &values[0]);
    spline.addControlPoint(1, &values[1]);
    // easeFrom belongs to the key a segment leaves, easeTo to the one it reaches. Two keys without
    // tension make the cubic a line, so the result is the eased u: 0.0625 / 0.5 / (2 − 1) = 0.125.
    spline.editControlPoint(0).easeFrom = 0.5f;
    spline.editControlPoint(1).easeTo = 0.5f;
    EXPECT_FLOAT_EQ(0.125f, *spline.interpolate(0.25f, Spline::INTERPOLATION_CUBIC));
    EXPECT_FLOAT_EQ(0.25f, *spline.interpolate(0.25f, Spline::INTERPOLATION_LINEAR));
}

TEST(Spline, SetKeyValue)
{
    Spline spline(3);
    const float values[] = {1, 2, 3};
    spline.addControlPoint(1, values);
    // At an existing time just the first component is replaced; at a new time a key is inserted in
    // order, with its other components 0.
    spline.setKeyValue(1, 9);
    spline.setKeyValue(0.5f, 4);
    ASSERT_EQ(2u, spline.getControlPoints().size());
    const float* added = spline.getControlPoints()[0].values;
    EXPECT_EQ(0.5f, spline.getControlPoints()[0].time);
    EXPECT_TRUE(near(Vector(4, 0, 0), Vector(added)));
    EXPECT_TRUE(near(Vector(9, 2, 3), Vector(spline.getControlPoints()[1].values)));
}

// Keys that share a time act as a jump, so swapping them would exchange the values before and
// after it.
TEST(Spline, EqualTimesKeepInsertionOrder)
{
    Spline spline(1);
    const float values[] = {1, 2, 3};
    spline.addControlPoint(1, &values[0]);
    spline.addControlPoint(0, &values[2]);
    spline.addControlPoint(1, &values[1]);
    EXPECT_EQ(3.0f, spline.getControlPoints()[0].values[0]);
    EXPECT_EQ(1.0f, spline.getControlPoints()[1].values[0]);
    EXPECT_EQ(2.0f, spline.getControlPoints()[2].values[0]);
}

// Keys that all lie at time 0 leave a loop nothing to wrap into: every
// loop mode holds the ends instead of dividing by the length.
TEST(Spline, ALoopOfNoLengthHoldsItsEnds)
{
    for (Spline::Loop loop : LOOPS) {
        SCOPED_TRACE(loop);
        Spline spline(1);
        const float values[] = {4, 9};
        spline.addControlPoint(0, &values[0]);
        spline.addControlPoint(0, &values[1]);
        spline.setLoop(loop);
        for (int kind : KINDS) {
            EXPECT_EQ(9.0f, spline.interpolate(0.5f, kind)[0]) << kind;
            EXPECT_EQ(4.0f, spline.interpolate(-0.5f, kind)[0]) << kind;
        }
    }
}

TEST(Spline, TangentsAreRecomputedOnlyAfterChanges)
{
    Spline spline = line();
    EXPECT_TRUE(spline.areTangentsDirty());
    spline.interpolate(0.5f, Spline::INTERPOLATION_LINEAR);
    EXPECT_TRUE(spline.areTangentsDirty());
    spline.interpolate(0.5f, Spline::INTERPOLATION_CUBIC);
    EXPECT_FALSE(spline.areTangentsDirty());
    // Setting the mode already in force leaves the tangents valid; constant is what a new spline
    // starts with.
    spline.setLoop(Spline::LOOP_CONSTANT);
    EXPECT_FALSE(spline.areTangentsDirty());
    spline.setLoop(Spline::LOOP_REPEAT);
    EXPECT_TRUE(spline.areTangentsDirty());
    spline.interpolate(0.5f, Spline::INTERPOLATION_CUBIC);
    spline.setKeyValue(2, 5);
    EXPECT_TRUE(spline.areTangentsDirty());

    // A key already stands at time 2, so setKeyValue changed it in place and the count stays 4. A
    // copy of a stale spline is stale too.
    Spline copy = spline;
    EXPECT_TRUE(copy.areTangentsDirty());
    EXPECT_EQ(4u, copy.getControlPoints().size());
}

// Rotation keys as the keyframers write them: quaternion, accumulated angle, axis.
Spline rotations(const float* angles, int count, float step = 1.0f)
{
    // With dimension 4, addControlPoint takes the quaternion part alone. Each key is then widened
    // to 8 and filled again, to hold the angle at index 4 and the axis at 5 to 7.
    Spline spline(4);
    for (int i = 0; i < count; ++i) {
        const Quaternion q(Vector::AXIS_Z, angles[i]);
        const float values[] = {q.x, q.y, q.z, q.w, angles[i], 0, 0, 1};
        spline.addControlPoint(static_cast<float>(i) * step, values);
        quarn::math::ControlPoint& key = spline.editControlPoint(static_cast<std::size_t>(i));
        key.dimension = 8;
        std::copy(values, values + 8, key.values);
    }
    return spline;
}

Quaternion quaternionAt(Spline& spline, float t)
{
    const float* q = spline.evaluate(t);
    return Quaternion(q[0], q[1], q[2], q[3]);
}

TEST(Spline, SquadOfTwoKeysIsSlerp)
{
    const float angles[] = {0, PI / 2};
    Spline spline = rotations(angles, 2);
    for (float t : {0.25f, 0.5f, 0.8f}) {
        const Quaternion expected = Quaternion::IDENTITY.slerp(Quaternion(Vector::AXIS_Z, PI / 2), t, 0);
        EXPECT_TRUE(near(expected, quaternionAt(spline, t))) << t;
    }
    EXPECT_TRUE(near(Vector(std::cos(PI / 4), -std::sin(PI / 4), 0),
                     quaternionAt(spline, 0.5f).rotate(Vector::AXIS_X)));
    EXPECT_FALSE(spline.areTangentsDirty());
}

TEST(Spline, SquadThroughSeveralKeys)
{
    const float angles[] = {0, PI / 2, PI, 3 * PI / 2};
    for (Spline::Loop loop : LOOPS) {
        Spline spline = rotations(angles, 4);
        spline.setLoop(loop);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(spline.getControlPoints()[k].values, spline.evaluate(static_cast<float>(k)));
        // Between keys the rotation stays about z, keeps unit length and lies
        // between its keys' angles.
        const Quaternion q = quaternionAt(spline, 1.5f);
        EXPECT_NEAR(1.0f, q.norm(), 1e-4f) << loop;
        EXPECT_NEAR(0.0f, q.x, 1e-6f) << loop;
        EXPECT_NEAR(0.0f, q.y, 1e-6f) << loop;
        // About z the quaternion is (0, 0, sin(a/2), cos(a/2)), so twice atan2 gives back the
        // angle a.
        const float angle = 2 * std::atan2(q.z, q.w);
        EXPECT_GT(angle, PI / 2) << loop;
        EXPECT_LT(angle, PI) << loop;
    }
    // The middle segment of evenly turning keys is symmetric.
    Spline spline = rotations(angles, 4);
    const Quaternion q = quaternionAt(spline, 1.5f);
    EXPECT_NEAR(3 * PI / 4, 2 * std::atan2(q.z, q.w), 1e-4f);
}

TEST(Spline, ExtraTurnsFromAccumulatedAngles)
{
    struct Case
    {
        float accumulated;
        float spin;
    };
    // Whole turns are cut towards zero: −2π − 0.1 is one turn back, not two as rounding down would
    // give.
    const Case cases[] = {{0.1f, 0}, {2 * PI + 0.1f, 1}, {-2 * PI - 0.1f, -1}, {4 * PI + 0.2f, 2}};
    for (const Case& c : cases) {
        const float angles[] = {0, 0.1f};
        Spline spline = rotations(angles, 2);
        // The quaternion keeps its angle of 0.1, as whole turns show up just in the accumulated
        // angle.
        spline.editControlPoint(1).values[4] = c.accumulated;
        const Quaternion end(Vector::AXIS_Z, 0.1f);
        EXPECT_TRUE(near(Quaternion::IDENTITY.slerp(end, 0.25f, c.spin), quaternionAt(spline, 0.25f)))
            << c.accumulated;
    }
}

} // namespace

namespace {

TEST(Spline, UnknownKindsStepAndWideDimensionsAreCapped)
{
    Spline spline = line();
    // Kinds outside the known three fall back to stepping; linear would give 1.7 here.
    EXPECT_FLOAT_EQ(1.0f, *spline.interpolate(1.7f, 5));
    EXPECT_FLOAT_EQ(1.0f, *spline.interpolate(1.7f, -1));

    // A key holds at most eight components, whatever the spline's dimension.
    Spline wide(12);
    float values[12];
    for (int i = 0; i < 12; ++i)
        values[i] = static_cast<float>(i);
    wide.addControlPoint(0, values);
    wide.addControlPoint(1, values);
    wide.addControlPoint(2, values);
    EXPECT_EQ(8, wide.getControlPoints()[0].dimension);
    // Index 7 is the last component a key stores. The keys are equal, so any blend must give 7
    // there.
    const float* cubic = wide.interpolate(0.5f, Spline::INTERPOLATION_CUBIC);
    EXPECT_FLOAT_EQ(7.0f, cubic[7]);
    EXPECT_FLOAT_EQ(7.0f, wide.interpolate(1.5f, Spline::INTERPOLATION_LINEAR)[7]);
}

} // namespace

// Sampling resumes its key search where the last one ended; any order of
// times, and keys moved in between, must give what a fresh spline gives.
TEST(Spline, SamplingOrderDoesNotChangeResults)
{
    Spline sampled = line();
    for (float t : {0.2f, 1.5f, 2.7f, 0.4f, 3.0f, 1.0f, 2.0f, -0.5f, 2.9f}) {
        Spline fresh = line();
        EXPECT_EQ(fresh.interpolate(t, Spline::INTERPOLATION_LINEAR)[0],
                  sampled.interpolate(t, Spline::INTERPOLATION_LINEAR)[0])
            << t;
    }
    // Leaves the search in the last segment, so the edit below has to drop that position. Both
    // curves must then treat the unsorted keys alike.
    sampled.interpolate(2.5f, Spline::INTERPOLATION_LINEAR);
    sampled.editControlPoint(1).time = 2.8f; // now out of order: 0, 2.8, 2, 3
    Spline fresh = line();
    fresh.editControlPoint(1).time = 2.8f;
    EXPECT_EQ(fresh.interpolate(2.6f, Spline::INTERPOLATION_LINEAR)[0],
              sampled.interpolate(2.6f, Spline::INTERPOLATION_LINEAR)[0]);
}

// Three-component curves without easing take a shorter path than wider or
// eased ones; a wide curve carrying the same first three components must
// give the same bits at every time, in every loop mode and sampling order.
TEST(Spline, ThreeComponentsAgreeWithWiderCurves)
{
    const float keys[][4] = {{0.0f, 1.0f, -2.0f, 7.0f}, {0.7f, 3.0f, 0.5f, 7.0f}, {1.5f, -1.0f, 2.0f, 7.0f},
                             {2.0f, 0.25f, 4.0f, 7.0f}, {3.5f, 2.0f, -1.0f, 7.0f}};
    const float times[] = {0.1f, 0.7f, 1.2f, 0.3f, 3.49f, 3.5f, 4.2f, -0.4f, 2.0f, 1.9f, 0.0f};
    for (Spline::Loop loop : LOOPS)
        for (bool eased : {false, true}) {
            Spline three(3);
            Spline four(4);
            for (int k = 0; k < 5; ++k) {
                // Keys run from 0 to 3.2, so 3.49, 3.5, 4.2 and −0.4 lie outside and bring in the
                // loop modes.
                const float time = static_cast<float>(k) * 0.8f;
                three.addControlPoint(time, keys[k]);
                four.addControlPoint(time, keys[k]);
            }
            if (eased) {
                // Acts on the segment from 1.6 to 2.4, where the times 2.0 and 1.9 fall.
                three.editControlPoint(2).easeFrom = 0.3f;
                four.editControlPoint(2).easeFrom = 0.3f;
            }
            three.setLoop(loop);
            four.setLoop(loop);
            for (float t : times) {
                const float* a = three.interpolate(t, Spline::INTERPOLATION_CUBIC);
                const float* b = four.interpolate(t, Spline::INTERPOLATION_CUBIC);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(a[i], b[i]) << loop << " " << eased << " " << t << " " << i;
            }
        }
}

// A three-component curve already sampled takes its short path until it
// changes: after each kind of change it must give what a curve built with
// the change from the start gives.
TEST(Spline, SampledCurvesFollowEveryChange)
{
    const float keys[][3] = {{0.0f, 1.0f, -2.0f}, {3.0f, 0.5f, 1.0f}, {-1.0f, 2.0f, 0.0f}, {0.25f, 4.0f, 2.0f}};
    const auto change = [&](Spline& spline, int kind) {
        switch (kind) {
        case 1:
            spline.editControlPoint(1).easeFrom = 0.4f;
            break;
        case 2:
            spline.editControlPoint(2).tension = 0.5f;
            break;
        case 3:
            spline.setLoop(Spline::LOOP_CONTINUOUS);
            break;
        case 4:
            spline.setKeyValue(1.0f, 6.0f);
            break;
        default:
            spline.addControlPoint(4.0f, keys[0]);
            break;
        }
    };
    for (int kind = 1; kind <= 5; ++kind) {
        Spline sampled(3);
        for (int k = 0; k < 4; ++k)
            sampled.addControlPoint(static_cast<float>(k), keys[k]);
        // Copied before any sampling, so this curve is changed with no prepared state, while the
        // other is sampled first and changed afterwards.
        Spline fresh = sampled;
        change(fresh, kind);
        for (float t = 0.1f; t < 3.0f; t += 0.3f)
            sampled.interpolate(t, Spline::INTERPOLATION_CUBIC);
        change(sampled, kind);
        // 3.4 lies past the last key at 3, but in case 5 the key added at 4 makes it an inner
        // time, and in case 3 it wraps to 0.4.
        for (float t : {0.2f, 1.3f, 1.5f, 2.9f, 3.4f}) {
            const float* a = fresh.interpolate(t, Spline::INTERPOLATION_CUBIC);
            const float* b = sampled.interpolate(t, Spline::INTERPOLATION_CUBIC);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(a[i], b[i]) << kind << " " << t << " " << i;
        }
    }
}
