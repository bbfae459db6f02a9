#include "quarn/math/convexhull.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>

#include "quarn/core/exception.h"
#include "quarn/math/random.h"

namespace quarn::math {

namespace {

constexpr int MAX_FACE_STEPS = 50;
constexpr float NEAR_SQUARED = 1e-5f;
// Relative to the largest side of the cloud's bounding box.
constexpr float PERTURBATION = 1e-5f;

bool equal(const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool near(const Vector& a, const Vector& b) { return (a - b).lengthsq() < NEAR_SQUARED; }

bool lexicographicLess(const Vector& a, const Vector& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

float nextPerturbation() { return static_cast<float>(convexHullRandom().next()); }

// The largest side of the points' bounding box.
float extentOf(const std::vector<Vector>& points)
{
    if (points.empty())
        return 0.0f;
    Vector lo = points.front(), hi = points.front();
    for (const Vector& p : points) {
        lo = Vector(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
}

// A float's place in the order of floats as an unsigned number, both zeros
// in one place.
std::uint32_t orderKey(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Sorts by x, then y, then z. Points that compare equal differ at most in
// the sign of a zero, and nothing made from the sorted list tells them
// apart (the first of equal points is perturbed by a positive amount,
// which gives one sum for either zero), so a stable radix sort of many
// points gives the same hull as the comparison sort kept for few points
// and for points that are not numbers.
void sortLexicographically(std::vector<Vector>& points)
{
    constexpr std::size_t FEW = 2048;
    const auto hasNaN = [](const Vector& p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); };
    if (points.size() < FEW || std::any_of(points.begin(), points.end(), hasNaN)) {
        // A lambda rather than the function's address, so that the sort's
        // comparisons are inlined.
        std::sort(points.begin(), points.end(), [](const Vector& a, const Vector& b) { return lexicographicLess(a, b); });
        return;
    }
    // Eleven bits a pass, least significant first: z, then y, then x.
    constexpr int DIGIT_BITS = 11;
    constexpr std::size_t BUCKETS = std::size_t(1) << DIGIT_BITS;
    constexpr int PASSES_PER_AXIS = 3;
    const auto digit = [](const Vector& p, int pass) {
        const float axis = pass < PASSES_PER_AXIS ? p.z : pass < 2 * PASSES_PER_AXIS ? p.y : p.x;
        return (orderKey(axis) >> (DIGIT_BITS * (pass % PASSES_PER_AXIS))) & (BUCKETS - 1);
    };
    std::vector<std::uint32_t> counts(3 * PASSES_PER_AXIS * BUCKETS, 0);
    for (const Vector& p : points)
        for (int pass = 0; pass < 3 * PASSES_PER_AXIS; ++pass)
            ++counts[pass * BUCKETS + digit(p, pass)];
    std::vector<Vector> other(points.size());
    for (int pass = 0; pass < 3 * PASSES_PER_AXIS; ++pass) {
        std::uint32_t* start = counts.data() + pass * BUCKETS;
        // A digit that all points share moves nothing.
        if (std::find(start, start + BUCKETS, std::uint32_t(points.size())) != start + BUCKETS)
            continue;
        std::uint32_t sum = 0;
        for (std::size_t b = 0; b < BUCKETS; ++b) {
            const std::uint32_t count = start[b];
            start[b] = sum;
            sum += count;
        }
        for (const Vector& p : points)
            other[start[digit(p, pass)]++] = p;
        points.swap(other);
    }
}

// One perturbed copy per distinct point, so that duplicates vanish and no four
// points stay exactly coplanar. The copies move either way on each axis, by
// a small fraction of the cloud's size, so the hull stays on its points.
std::vector<Vector> perturbedCopies(const std::vector<Vector>& points)
{
    std::vector<Vector> sorted(points);
    sortLexicographically(sorted);
    const float amplitude = PERTURBATION * extentOf(sorted);
    std::vector<Vector> working;
    working.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && equal(sorted[i], sorted[i - 1]))
            continue;
        const float r1 = nextPerturbation();
        const float r2 = nextPerturbation();
        const float r3 = nextPerturbation();
        working.emplace_back(sorted[i].x + amplitude * (2.0f * r1 - 1.0f), sorted[i].y + amplitude * (2.0f * r2 - 1.0f),
                             sorted[i].z + amplitude * (2.0f * r3 - 1.0f), 1.0f);
    }
    return working;
}

PolyederFace makeFace(const Vector& a, const Vector& b, const Vector& c, const Plane& plane)
{
    PolyederFace face;
    face.plane = plane;
    face.corners[0] = a;
    face.corners[1] = b;
    face.corners[2] = c;
    return face;
}

// The four faces of the tetrahedron a, b, c, d with normals pointing out.
void tetrahedronFaces(const Vector& a, const Vector& b, const Vector& c, const Vector& d, PolyederFace faces[4])
{
    faces[0] = makeFace(a, b, c, Plane(a, b - a, c - a));
    faces[1] = makeFace(a, b, d, Plane(a, b - a, d - a));
    faces[2] = makeFace(a, c, d, Plane(a, c - a, d - a));
    faces[3] = makeFace(b, c, d, Plane(b, c - b, d - b));
    const Vector centroid = (a + b + c + d) * 0.25f;
    for (int i = 0; i < 4; ++i)
        if (faces[i].plane.distanceTo(centroid) > 0.0f) {
            faces[i].plane.normal = -faces[i].plane.normal;
            faces[i].plane.distance = -faces[i].plane.distance;
        }
}

// Order is not kept: the last point takes a removed point's place.
void swapRemove(std::vector<Vector>& points, std::size_t& i)
{
    points[i] = points.back();
    points.pop_back();
}

void removeInside(std::vector<Vector>& points, const PolyederFace faces[4])
{
    for (std::size_t i = 0; i < points.size();) {
        bool inside = true;
        for (int f = 0; f < 4 && inside; ++f)
            inside = faces[f].plane.distanceTo(points[i]) <= 1e-5f;
        if (inside)
            swapRemove(points, i);
        else
            ++i;
    }
}

void removeEqual(std::vector<Vector>& points, const Vector& p)
{
    for (std::size_t i = 0; i < points.size();) {
        if (equal(points[i], p))
            swapRemove(points, i);
        else
            ++i;
    }
}

// The two extreme points along the axis where the cloud is widest.
void firstPair(const std::vector<Vector>& points, Vector& a, Vector& b)
{
    Vector minX = points[0], minY = points[0], minZ = points[0];
    Vector maxX = points[0], maxY = points[0], maxZ = points[0];
    for (const Vector& p : points) {
        if (p.x <= minX.x)
            minX = p;
        if (p.y <= minY.y)
            minY = p;
        if (p.z <= minZ.z)
            minZ = p;
        if (p.x > maxX.x)
            maxX = p;
        if (p.y > maxY.y)
            maxY = p;
        if (p.z > maxZ.z)
            maxZ = p;
    }
    const Vector lows[3] = {minX, minY, minZ};
    const Vector highs[3] = {maxX, maxY, maxZ};
    a = minX;
    b = minX;
    float best = NEAR_SQUARED;
    for (int i = 0; i < 3; ++i) {
        const float distance = (highs[i] - lows[i]).lengthsq();
        if (distance > best) {
            best = distance;
            a = lows[i];
            b = highs[i];
        }
    }
}

// Index of the point with the largest positive value of measure, or npos.
template <class Measure>
std::size_t farthest(const std::vector<Vector>& points, Measure measure)
{
    std::size_t found = points.size();
    float best = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float value = measure(points[i]);
        if (value > best) {
            best = value;
            found = i;
        }
    }
    return found;
}

// The points left for the face steps, one array per axis, so that a step's
// plane tests over every point run several points at a time. It behaves as
// the vector of points it was made from, in the same order: a point that
// the step takes is left as a hole (not a number, so that no plane test
// picks it and no tetrahedron holds it), which later steps skip, and a
// removed point's place is taken by the last point that is not a hole, as
// swapRemove does.
class StepPoints
{
public:
    explicit StepPoints(const std::vector<Vector>& points) : m_left(points.size())
    {
        for (const Vector& p : points) {
            m_x.push_back(p.x);
            m_y.push_back(p.y);
            m_z.push_back(p.z);
        }
        m_inside.resize(points.size());
        m_taken.resize(points.size(), 0);
    }

    bool empty() const { return m_left == 0; }
    Vector at(std::size_t i) const { return Vector(m_x[i], m_y[i], m_z[i], 1.0f); }

    // The first point farthest in front of the plane, or npos: the values of
    // plane.distanceTo, computed alike, in blocks that the compiler can run
    // side by side.
    std::size_t farthestInFront(const Plane& plane) const
    {
        constexpr std::size_t BLOCK = 256;
        float value[BLOCK];
        const float nx = plane.normal.x, ny = plane.normal.y, nz = plane.normal.z, d = plane.distance;
        const std::size_t count = m_x.size();
        std::size_t found = NONE;
        float best = 0.0f;
        for (std::size_t start = 0; start < count; start += BLOCK) {
            const std::size_t n = std::min(BLOCK, count - start);
            const float* x = m_x.data() + start;
            const float* y = m_y.data() + start;
            const float* z = m_z.data() + start;
            for (std::size_t i = 0; i < n; ++i)
                value[i] = nx * x[i] + ny * y[i] + nz * z[i] + d;
            // The first point with the block's largest value is the one a
            // point-by-point search keeps; the largest value is found in
            // eight lanes side by side (holes compare false and drop out).
            constexpr std::size_t LANES = 8;
            float lane[LANES];
            std::fill(lane, lane + LANES, best);
            std::size_t i = 0;
            for (; i + LANES <= n; i += LANES)
                for (std::size_t k = 0; k < LANES; ++k)
                    lane[k] = value[i + k] > lane[k] ? value[i + k] : lane[k];
            for (; i < n; ++i)
                lane[0] = value[i] > lane[0] ? value[i] : lane[0];
            float most = best;
            for (float v : lane)
                most = v > most ? v : most;
            if (most > best) {
                best = most;
                found = start + std::size_t(std::find(value, value + n, most) - value);
            }
        }
        return found;
    }

    void take(std::size_t i)
    {
        m_x[i] = m_y[i] = m_z[i] = std::numeric_limits<float>::quiet_NaN();
        m_taken[i] = 1;
        --m_left;
    }

    // removeInside's result: every point within 1e-5 of the inside of all
    // four faces goes, the last point taking its place.
    void removeInside(const PolyederFace faces[4])
    {
        const std::size_t count = m_x.size();
        const float* x = m_x.data();
        const float* y = m_y.data();
        const float* z = m_z.data();
        std::uint8_t* inside = m_inside.data();
        float n[4][4];
        for (int f = 0; f < 4; ++f) {
            n[f][0] = faces[f].plane.normal.x;
            n[f][1] = faces[f].plane.normal.y;
            n[f][2] = faces[f].plane.normal.z;
            n[f][3] = faces[f].plane.distance;
        }
        for (std::size_t i = 0; i < count; ++i) {
            bool in = true;
            for (int f = 0; f < 4; ++f)
                in &= n[f][0] * x[i] + n[f][1] * y[i] + n[f][2] * z[i] + n[f][3] <= 1e-5f;
            inside[i] = in;
        }
        std::size_t size = count;
        for (std::size_t i = 0; i < size;) {
            // Few points are inside: skip to the next one.
            const void* next = std::memchr(inside + i, 1, size - i);
            if (!next)
                break;
            i = std::size_t(static_cast<const std::uint8_t*>(next) - inside);
            // The last point that is not a hole; the point at i is none.
            std::size_t last = size - 1;
            while (m_taken[last])
                --last;
            m_x[i] = m_x[last];
            m_y[i] = m_y[last];
            m_z[i] = m_z[last];
            inside[i] = inside[last];
            m_taken[i] = 0;
            size = last;
            --m_left;
        }
        m_x.resize(size);
        m_y.resize(size);
        m_z.resize(size);
        m_inside.resize(size);
        m_taken.resize(size);
    }

    static constexpr std::size_t NONE = ~std::size_t(0);

private:
    std::vector<float> m_x, m_y, m_z;
    std::vector<std::uint8_t> m_inside;
    // Holes are told by this flag, not by their coordinates: points that
    // are not numbers from the start move as any other point.
    std::vector<std::uint8_t> m_taken;
    std::size_t m_left;
};

void expandFace(const PolyederFace& face, StepPoints& working, std::vector<Vector>& hull,
                std::deque<PolyederFace>& faces)
{
    if (working.empty())
        return;
    const std::size_t found = working.farthestInFront(face.plane);
    if (found == StepPoints::NONE)
        return;
    const Vector e = working.at(found);
    const Vector& k0 = face.corners[0];
    const Vector& k1 = face.corners[1];
    const Vector& k2 = face.corners[2];
    if (near(k0, k1) || near(k0, k2) || near(k1, k2) || near(k0, e) || near(k1, e) || near(k2, e))
        return;
    hull.push_back(e);
    PolyederFace tetrahedron[4];
    tetrahedronFaces(k0, k1, k2, e, tetrahedron);
    // The first point equal to e is e itself: an earlier equal point would
    // have been as far in front, and the first of those is taken.
    working.take(found);
    working.removeInside(tetrahedron);
    if (working.empty())
        return;
    faces.push_back(tetrahedron[1]);
    faces.push_back(tetrahedron[2]);
    faces.push_back(tetrahedron[3]);
}

} // namespace

void convexHull(const std::vector<Vector>& points, std::vector<Vector>& hull)
{
    hull.clear();
    std::vector<Vector> working = perturbedCopies(points);
    if (working.size() < 4)
        QUARN_THROW(quarn::core::Exception, "less than 4 points left for the convex hull");

    Vector a;
    Vector b;
    firstPair(working, a, b);
    if (equal(a, b))
        QUARN_THROW(quarn::core::Exception, "Can't find to different points in point cloud.");

    const Vector axis = (b - a).normalized();
    const std::size_t third = farthest(working, [&](const Vector& p) {
        return equal(p, a) || equal(p, b) ? 0.0f : axis.cross(p - a).length();
    });
    if (third == working.size() || (a - b).lengthsq() < NEAR_SQUARED || near(working[third], a) ||
        near(working[third], b))
        QUARN_THROW(quarn::core::Exception, "Can't create a plane between three equal points.");
    const Vector c = working[third];

    const Plane base(a, b - a, c - a);
    const std::size_t fourth =
        farthest(working, [&](const Vector& p) { return std::fabs(base.distanceTo(p)); });
    if (fourth == working.size())
        QUARN_THROW(quarn::core::Exception, "Can't create Polyeder.");
    const Vector d = working[fourth];

    hull = {a, b, c, d};
    PolyederFace tetrahedron[4];
    tetrahedronFaces(a, b, c, d, tetrahedron);
    for (const Vector& corner : hull)
        removeEqual(working, corner);
    removeInside(working, tetrahedron);

    std::deque<PolyederFace> faces(tetrahedron, tetrahedron + 4);
    StepPoints left(working);
    for (int step = 0; step < MAX_FACE_STEPS && !faces.empty(); ++step) {
        expandFace(faces.front(), left, hull, faces);
        faces.pop_front();
    }
}

// Made on first use, so that start-up may seed it before this file's own
// initializers have run.
Random& convexHullRandom()
{
    static Random random;
    return random;
}

} // namespace quarn::math
