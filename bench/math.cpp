// The math types against GLM doing the same work in the same run: 4×4
// products and inverses, quaternion slerp, frustum–box classification and
// cubic spline evaluation. Each benchmark walks a small table of inputs so
// that nothing is folded away. The spline pair is measured alone as well.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/spline.hpp>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/random.h"
#include "quarn/math/spline.h"

namespace {

using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;

// A power of two lets the compiler turn the % COUNT in the timed loops into a mask instead of a
// division.
constexpr std::size_t COUNT = 256;

// Maps 0 to low and 1 to high in a straight line: with -9 and 9, a draw of 0.25 gives -4.5.
float random(quarn::math::Random& r, float low, float high)
{
    return low + (high - low) * static_cast<float>(r.next());
}

// Well-conditioned transforms with a perspective-like fourth row on some.
std::vector<Matrix> matrices()
{
    // The fixed seed makes every call return the same table, so the GLM benchmarks can call this
    // again and work on equal inputs.
    quarn::math::Random r(1);
    std::vector<Matrix> result;
    for (std::size_t i = 0; i < COUNT; ++i) {
        // Scales between 0.5 and 2 keep the determinant of this product between 0.125 and 8, well
        // away from zero.
        Matrix m = Matrix::translationMatrix(random(r, -9, 9), random(r, -9, 9), random(r, -9, 9)) *
                   Matrix::rotationMatrixXYZ(Vector(random(r, -3, 3), random(r, -3, 3), random(r, -3, 3))) *
                   Matrix::scaleMatrix(random(r, 0.5f, 2), random(r, 0.5f, 2), random(r, 0.5f, 2));
        // The odd entries get a value in the fourth row, so half the table is no longer affine and
        // an inverse cannot be measured on affine input alone.
        if (i % 2)
            m(3, 2) = random(r, -1, 1);
        result.push_back(m);
    }
    return result;
}

// Both store column by column, so the bytes carry over unchanged.
std::vector<glm::mat4> toGlm(const std::vector<Matrix>& source)
{
    std::vector<glm::mat4> result(source.size());
    // Copies 64 bytes per matrix, which relies on elements being 16 floats without gaps. A change
    // to the layout of Matrix has to be matched here.
    for (std::size_t i = 0; i < source.size(); ++i)
        std::memcpy(&result[i], source[i].elements, sizeof(glm::mat4));
    return result;
}

void BM_MatrixMultiply_Quarn(benchmark::State& state)
{
    const std::vector<Matrix> m = matrices();
    std::size_t i = 0;
    for (auto _ : state) {
        // Each matrix is multiplied by the next one, and entry 255 wraps round to entry 0.
        // DoNotOptimize keeps the otherwise unused product from being removed.
        benchmark::DoNotOptimize(m[i].multiply(m[(i + 1) % COUNT]));
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BM_MatrixMultiply_Quarn);

void BM_MatrixMultiply_Glm(benchmark::State& state)
{
    // Built and converted before the loop, so that the timing holds the product alone.
    const std::vector<glm::mat4> m = toGlm(matrices());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m[i] * m[(i + 1) % COUNT]);
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BM_MatrixMultiply_Glm);

void BM_MatrixInverse_Quarn(benchmark::State& state)
{
    const std::vector<Matrix> m = matrices();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m[i].inverse());
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BM_MatrixInverse_Quarn);

void BM_MatrixInverse_Glm(benchmark::State& state)
{
    const std::vector<glm::mat4> m = toGlm(matrices());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(glm::inverse(m[i]));
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BM_MatrixInverse_Glm);

std::vector<Quaternion> quaternions()
{
    quarn::math::Random r(2);
    std::vector<Quaternion> result;
    for (std::size_t i = 0; i < COUNT; ++i)
        result.emplace_back(Vector(random(r, -1, 1), random(r, -1, 1), random(r, 0.1f, 1)), random(r, 0.1f, 3));
    return result;
}

void BM_QuaternionSlerp_Quarn(benchmark::State& state)
{
    const std::vector<Quaternion> q = quaternions();
    std::size_t i = 0;
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q[i].slerp(q[(i + 1) % COUNT], t, 0.0f));
        i = (i + 1) % COUNT;
        // The test looks at the old value, so t climbs in steps of 0.01 until it has passed 1 and
        // only then returns to 0. The GLM loop must step in the same way for both to do equal
        // work.
        t = t > 1.0f ? 0.0f : t + 0.01f;
    }
}
BENCHMARK(BM_QuaternionSlerp_Quarn);

void BM_QuaternionSlerp_Glm(benchmark::State& state)
{
    std::vector<glm::quat> q;
    for (const Quaternion& p : quaternions())
        q.emplace_back(p.w, p.x, p.y, p.z);
    std::size_t i = 0;
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(glm::slerp(q[i], q[(i + 1) % COUNT], t));
        i = (i + 1) % COUNT;
        t = t > 1.0f ? 0.0f : t + 0.01f;
    }
}
BENCHMARK(BM_QuaternionSlerp_Glm);

quarn::math::Frustum frustum()
{
    const Matrix view = Matrix::lookAtMatrix(Vector(0, 5, 20), Vector::ZERO, Vector::AXIS_Y);
    const float n = 1.0f, f = 100.0f;
    // Read row by row. With n = 1 and f = 100 the third row holds -1.0202 and -2.0202, and the
    // last row sets w to -z. A point at z = -1 then lands at depth -1 and one at z = -100 at depth
    // 1.
    const Matrix projection(1.2f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, (f + n) / (n - f), 2 * f * n / (n - f), 0, 0, -1, 0);
    return quarn::math::Frustum(view, projection);
}

// Boxes inside, outside and across the frustum.
std::vector<quarn::math::AxisAlignedBox> boxes()
{
    quarn::math::Random r(3);
    std::vector<quarn::math::AxisAlignedBox> result;
    for (std::size_t i = 0; i < COUNT; ++i) {
        // The centres reach past the camera, which stands at z = 20, and far out to the sides.
        // This is what gives the table its mix of results.
        const Vector centre(random(r, -60, 60), random(r, -30, 30), random(r, -90, 30));
        const Vector half(random(r, 0.5f, 8), random(r, 0.5f, 8), random(r, 0.5f, 8));
        // The half sizes are positive, so the minimum stays below the maximum on every axis.
        result.emplace_back(centre - half, centre + half);
    }
    return result;
}

void BM_FrustumClassifyBox_Quarn(benchmark::State& state)
{
    const quarn::math::Frustum view = frustum();
    const std::vector<quarn::math::AxisAlignedBox> b = boxes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.classifyBox(b[i].minimum, b[i].maximum));
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BM_FrustumClassifyBox_Quarn);

// The same planes and the same corner test written with GLM vectors.
int classifyGlm(const glm::vec4 planes[6], const glm::vec3& minimum, const glm::vec3& maximum)
{
    // Counts the planes that have the whole box on their positive side; the box is inside only
    // when all six do.
    int inside = 0;
    for (int p = 0; p < 6; ++p) {
        int positive = 0;
        for (int c = 0; c < 8; ++c) {
            // The three low bits of c pick the corner, bit 0 for x, bit 1 for y and bit 2 for z. c
            // = 5 takes the maximum x, the minimum y and the maximum z.
            const glm::vec3 corner(c & 1 ? maximum.x : minimum.x, c & 2 ? maximum.y : minimum.y,
                                   c & 4 ? maximum.z : minimum.z);
            // The comparison is strict, so a corner exactly on a plane does not count as positive.
            if (glm::dot(glm::vec3(planes[p]), corner) + planes[p].w > 0.0f)
                ++positive;
        }
        // One plane with all eight corners behind it is enough to call the box outside, so the
        // remaining planes are skipped.
        if (positive == 0)
            return 0;
        if (positive == 8)
            ++inside;
    }
    // 0 means outside, 1 inside and 2 neither. A box that lies beyond an edge of the frustum
    // without being wholly behind one plane also gets 2.
    return inside == 6 ? 1 : 2;
}

void BM_FrustumClassifyBox_Glm(benchmark::State& state)
{
    const quarn::math::Frustum view = frustum();
    glm::vec4 planes[6];
    for (int p = 0; p < 6; ++p) {
        const quarn::math::Plane& plane = view.getPlane(p);
        // The planes come from the same Frustum that the other benchmark uses, so both test
        // against equal values and only the arithmetic differs.
        planes[p] = glm::vec4(plane.normal.x, plane.normal.y, plane.normal.z, plane.distance);
    }
    // Corners are converted to GLM vectors ahead of the loop to keep the conversion out of the
    // timing.
    std::vector<glm::vec3> minima, maxima;
    for (const quarn::math::AxisAlignedBox& box : boxes()) {
        minima.emplace_back(box.minimum.x, box.minimum.y, box.minimum.z);
        maxima.emplace_back(box.maximum.x, box.maximum.y, box.maximum.z);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(classifyGlm(planes, minima[i], maxima[i]));
        i = (i + 1) % COUNT;
    }
}
BENCHMARK(BM_FrustumClassifyBox_Glm);

constexpr int KEYS = 16;

quarn::math::Spline spline()
{
    quarn::math::Random r(4);
    // The 3 is the number of values per key and has to agree with the length of the array below.
    quarn::math::Spline result(3);
    for (int k = 0; k < KEYS; ++k) {
        const float values[3] = {random(r, -5, 5), random(r, -5, 5), random(r, -5, 5)};
        // Keys stand 0.5 apart, so 16 of them cover the times from 0 to 7.5.
        result.addControlPoint(static_cast<float>(k) * 0.5f, values);
    }
    // Called once all the keys are in. The GLM benchmark copies the tangents from this spline
    // instead of working out its own.
    result.calculateTangents();
    return result;
}

void BM_SplineCubic_Quarn(benchmark::State& state)
{
    quarn::math::Spline s = spline();
    const float end = static_cast<float>(KEYS - 1) * 0.5f;
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC));
        // A step of 0.0371 does not divide the key spacing of 0.5, so samples fall at varying
        // places between keys. The restart at 0.013 shifts each later pass against the first,
        // which began exactly on a key.
        t = t > end ? 0.013f : t + 0.0371f;
    }
}
BENCHMARK(BM_SplineCubic_Quarn);

struct GlmKey
{
    float time;
    glm::vec3 value;
    glm::vec3 tangentIn;
    glm::vec3 tangentOut;
};

// The same keys and tangents, the same linear key search, and GLM's Hermite basis.
glm::vec3 evaluateGlm(const std::vector<GlmKey>& keys, float t)
{
    // Stops at the last key whose time is not after t, or at key 0 if t lies before them all. The
    // list must not be empty, because keys[k] is read straight afterwards.
    std::size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].time <= t)
        ++k;
    // A hit on a key needs no blending, and a time past the end holds the last value. The second
    // test also keeps keys[k + 1] below within the list.
    if (keys[k].time == t || k + 1 == keys.size())
        return keys[k].value;
    // The position within the segment, from 0 to 1: t = 0.6 finds key 1 at 0.5, and 0.1 / 0.5
    // gives 0.2.
    const float u = (t - keys[k].time) / (keys[k + 1].time - keys[k].time);
    // A segment leaves its first key along tangentOut and reaches the second along tangentIn, so
    // swapping them would bend the curve wrongly wherever the two differ.
    return glm::hermite(keys[k].value, keys[k].tangentOut, keys[k + 1].value, keys[k + 1].tangentIn, u);
}

void BM_SplineCubic_Glm(benchmark::State& state)
{
    std::vector<GlmKey> keys;
    const quarn::math::Spline source = spline();
    for (const quarn::math::ControlPoint& p : source.getControlPoints())
        keys.push_back({p.time, glm::vec3(p.values[0], p.values[1], p.values[2]),
                        glm::vec3(p.tangentIn[0], p.tangentIn[1], p.tangentIn[2]),
                        glm::vec3(p.tangentOut[0], p.tangentOut[1], p.tangentOut[2])});
    const float end = static_cast<float>(KEYS - 1) * 0.5f;
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluateGlm(keys, t));
        t = t > end ? 0.013f : t + 0.0371f;
    }
}
BENCHMARK(BM_SplineCubic_Glm);

} // namespace

int main(int argc, char** argv)
{
    // The names are plain strings that the compiler cannot check against the functions registered
    // above, so renaming a benchmark means changing it here too.
    return quarnbench::runWithRatios(argc, argv,
                                     {{"BM_MatrixMultiply_Quarn", "BM_MatrixMultiply_Glm"},
                                      {"BM_MatrixInverse_Quarn", "BM_MatrixInverse_Glm"},
                                      {"BM_QuaternionSlerp_Quarn", "BM_QuaternionSlerp_Glm"},
                                      {"BM_FrustumClassifyBox_Quarn", "BM_FrustumClassifyBox_Glm"},
                                      {"BM_SplineCubic_Quarn", "BM_SplineCubic_Glm"}},
                                     false, {{"BM_SplineCubic_Quarn", "BM_SplineCubic_Glm"}});
}
