/*
 * Checks the vertex cache optimizer from three sides: small orders worked out by hand, a slow
 * reference ordering, and the miss count of a simulated cache. Tests that go through a mesh build
 * one submesh from a plain index list with mesh(), apply the optimizer with run() and look at the
 * buffer it leaves behind; the comparison with plainOrder calls optimize() on bare lists instead.
 * Where the order is free, triangles are compared as multisets of canonical() values, so a lost,
 * doubled or flipped triangle shows. Random input comes from generators with fixed seeds local to
 * their test, so no state passes between tests.
 */
#include "quarn/modules/mesh/vertexcacheoptimizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <random>
#include <set>

#include "tests/quarn/modules/mesh/meshgeometry.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::mesh::test {
namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexFormat;
using Tri = std::array<std::uint32_t, 3>;

// Rotated so the smallest index leads: equal exactly when the triangles are
// the same with the same winding.
Tri canonical(Tri t)
{
    // Rotation keeps the winding, a sort would lose it: {2, 1, 3} becomes {1, 3, 2}, while the
    // flipped {1, 2, 3} stays as it is.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::vector<std::uint32_t> flatten(const Geometry& g)
{
    std::vector<std::uint32_t> list;
    for (const auto& t : g.triangles)
        list.insert(list.end(), t.begin(), t.end());
    return list;
}

// Misses of a FIFO cache of that size over the list.
std::size_t fifoMisses(const std::vector<std::uint32_t>& list, std::size_t size)
{
    std::deque<std::uint32_t> cache;
    std::size_t misses = 0;
    for (std::uint32_t v : list) {
        // A hit does not move the vertex to the back; that is what makes the cache FIFO. With size
        // 2 the list 0 1 2 0 costs four misses, because 2 pushes 0 out before its second use.
        if (std::find(cache.begin(), cache.end(), v) != cache.end())
            continue;
        ++misses;
        cache.push_back(v);
        if (cache.size() > size)
            cache.pop_front();
    }
    return misses;
}

// The ordering worked out the plain way: every score from the present
// state, every search over all triangles a full scan.
std::vector<std::uint32_t> plainOrder(const std::vector<std::uint32_t>& corners, std::uint32_t vertexCount)
{
    const std::size_t count = corners.size() / 3;
    // remaining counts the corners of triangles not yet emitted, so a triangle that repeats a
    // vertex counts twice there and appears twice in that vertex's list. position is the vertex's
    // cache slot after the last emitted triangle, or -1 when it is not cached.
    std::vector<int> remaining(vertexCount, 0), position(vertexCount, -1);
    std::vector<std::vector<std::uint32_t>> lists(vertexCount);
    for (std::size_t t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k) {
            ++remaining[corners[3 * t + k]];
            lists[corners[3 * t + k]].push_back(std::uint32_t(t));
        }
    std::vector<bool> emitted(count, false);
    std::array<int, 24> cache;
    cache.fill(-1);
    // Slots 0 to 2 hold the triangle just emitted and get a flat 0.75, less than the 1.0 of slot
    // 3; from there the bonus falls to about 0.17 at slot 23. The valence part is 2 for a vertex
    // with one corner left and 1 for four. The casts to float decide how near-equal scores
    // compare, and the test wants the identical order, so they are part of the rule.
    auto vertexScore = [&](std::uint32_t v) {
        if (remaining[v] <= 0)
            return -1.0f;
        const int p = position[v];
        const double cached = p < 0 ? 0.0 : p < 3 ? 0.75 : double(float(std::pow(1.0 - (p - 3) * 0.03448276, 1.5)));
        return float(cached + 2.0 * std::pow(double(remaining[v]), -0.5));
    };
    auto score = [&](std::uint32_t t) {
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k)
            sum += vertexScore(corners[3 * t + k]);
        return sum;
    };
    std::vector<std::uint32_t> order;
    bool scanAll = true;
    while (order.size() < count) {
        int best = -1;
        float bestScore = 0.0f;
        auto offer = [&](std::uint32_t t) {
            const float s = score(t);
            // The strict comparison lets the first offer win a tie: the lowest number in a full
            // scan, otherwise the triangle reached first from the front of the cache.
            if (best < 0 || s > bestScore)
                best = int(t), bestScore = s;
        };
        // A full scan runs at the start and whenever no cached vertex has a triangle left.
        // Otherwise at least one cached vertex still has one, so both branches find a triangle and
        // best is not -1 when it is used below.
        if (scanAll) {
            for (std::uint32_t t = 0; t < count; ++t)
                if (!emitted[t])
                    offer(t);
        } else {
            for (int entry : cache)
                if (entry >= 0)
                    for (std::uint32_t t : lists[std::size_t(entry)])
                        if (!emitted[t])
                            offer(t);
        }
        // Positions are cleared while the cache still holds the old entries. A vertex pushed out
        // below would otherwise keep its slot number and go on earning a cache bonus.
        for (int entry : cache)
            if (entry >= 0)
                position[std::size_t(entry)] = -1;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = corners[3 * std::size_t(best) + k];
            auto at = std::find(cache.begin(), cache.end(), int(v));
            if (at == cache.end())
                at = cache.end() - 1;
            // Moves the vertex to the front and shifts those before it back by one. For a vertex
            // not in the cache, the last slot is brought forward and overwritten, which drops the
            // least recently used entry. After three different corners the last one sits in slot
            // 0.
            std::rotate(cache.begin(), at, at + 1);
            cache[0] = int(v);
            --remaining[v];
        }
        emitted[std::size_t(best)] = true;
        order.push_back(std::uint32_t(best));
        scanAll = true;
        for (int p = 0; p < 24; ++p)
            if (cache[std::size_t(p)] >= 0) {
                position[std::size_t(cache[std::size_t(p)])] = p;
                // Stays true only if every cached vertex is used up, which sends the next round to
                // the full scan.
                scanAll = scanAll && remaining[std::size_t(cache[std::size_t(p)])] == 0;
            }
    }
    return order;
}

class VertexCacheOptimizerTest : public quarn::visuals::test::MeshFixture
{
protected:
    static quarn::objects::MeshRefPtr mesh(const std::vector<std::uint32_t>& list, std::uint32_t vertexCount,
                                           IndexBuffer::Type type = IndexBuffer::TRIANGLE_LIST, std::uint32_t size = 2)
    {
        // The positions are all zero because the ordering depends on indices alone; the number of
        // vertices still matters, as it bounds the valid indices.
        quarn::objects::MeshRefPtr m =
            makeMesh(VertexFormat(VertexFormat::VF_POSITION), std::vector<float>(vertexCount * 3, 0.0f), {});
        m->addSubMesh(new quarn::objects::SubMesh(makeIndices(list, type, size).get(), nullptr));
        return m;
    }

    static std::vector<std::uint32_t> run(quarn::objects::Mesh& m, std::uint32_t limit = 0)
    {
        VertexCacheOptimizerRefPtr optimizer = new VertexCacheOptimizer(limit);
        optimizer->apply(m);
        EXPECT_EQ(m.getSubMeshes().size(), 1u);
        // The index buffer is fetched again after apply, so a buffer the optimizer has put in
        // place of the source is the one read.
        return indices(*m.getSubMeshes()[0]->getIndexBuffer());
    }
};

TEST_F(VertexCacheOptimizerTest, EveryTriangleComesOutOnceWithItsWindingAndFewerMisses)
{
    const Geometry sphere = Geometry::noisySphere(3, 0.0f, 1);
    std::vector<std::uint32_t> list = flatten(sphere);
    // Shuffle whole triangles so the source order is as bad as it gets.
    std::vector<Tri> shuffled(sphere.triangles.begin(), sphere.triangles.end());
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    list.clear();
    for (const Tri& t : shuffled)
        list.insert(list.end(), t.begin(), t.end());

    quarn::objects::MeshRefPtr m = mesh(list, std::uint32_t(sphere.positions.size()));
    const std::vector<std::uint32_t> out = run(*m);
    // Must stop the test on a mismatch, since the loop below indexes out by the length of list.
    ASSERT_EQ(out.size(), list.size());
    std::multiset<Tri> before, after;
    for (std::size_t k = 0; k < list.size(); k += 3) {
        before.insert(canonical({list[k], list[k + 1], list[k + 2]}));
        after.insert(canonical({out[k], out[k + 1], out[k + 2]}));
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(m->getSubMeshes()[0]->getIndexBuffer()->getPrimitiveType(), IndexBuffer::TRIANGLE_LIST);
    // The point of it: far fewer vertex transforms than the shuffled order.
    EXPECT_LT(fifoMisses(out, 16) * 2, fifoMisses(list, 16));
    // A closed sphere: about one vertex per two triangles at best.
    EXPECT_LT(double(fifoMisses(out, 32)) / double(list.size() / 3), 0.8);
}

TEST_F(VertexCacheOptimizerTest, OrderRules)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> source;
        std::uint32_t vertexCount;
        std::vector<std::uint32_t> expected;
    };
    // "best start" traced: vertex 0 has three triangles (1.15), 2 and 3 have two (1.41), 1 and 4
    // have one (2.0). The first triangle scores 3.98, the other two 4.57, so the second one leads.
    // Then vertices 0 and 2 are cached, which lifts {0, 2, 3} to 6.33 against 5.58 for {0, 3, 4}.
    const Case cases[] = {
        {"single triangle", {2, 0, 1}, 3, {2, 0, 1}},
        // Equal first scores: the first-numbered triangle wins the scan.
        {"two sharing an edge", {0, 1, 2, 2, 1, 3}, 4, {0, 1, 2, 2, 1, 3}},
        // Three vertices used by one triangle each have the highest valence
        // boost, so the lone triangle goes first ...
        {"valence", {0, 1, 2, 5, 6, 7, 2, 1, 3}, 8, {5, 6, 7, 0, 1, 2, 2, 1, 3}},
        {"best start", {0, 2, 3, 0, 1, 2, 0, 3, 4}, 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        // ... and once the cache holds vertices, their neighbours come next
        // even when a disjoint triangle is numbered earlier.
        {"cache first", {0, 1, 2, 4, 5, 6, 2, 1, 3, 6, 5, 7}, 8, {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}},
        // Unused vertex indices get records but change nothing.
        {"unused vertices", {7, 8, 9, 9, 8, 6}, 12, {7, 8, 9, 9, 8, 6}},
        {"empty", {}, 3, {}},
    };
    for (const Case& c : cases) {
        quarn::objects::MeshRefPtr m = mesh(c.source, c.vertexCount);
        EXPECT_EQ(run(*m), c.expected) << c.name;
    }
}

TEST_F(VertexCacheOptimizerTest, SameOrderAsThePlainFullScans)
{
    // The optimiser keeps the search over all triangles in a tree and skips
    // triangles met twice; the order must be the plain one on meshes that
    // run out of cached neighbours often, with vertices of many triangles,
    // repeated corners and unused vertices.
    std::vector<std::pair<std::vector<std::uint32_t>, std::uint32_t>> meshes;
    std::mt19937 random(3);
    for (int subdivisions = 1; subdivisions <= 3; ++subdivisions) {
        const Geometry sphere = Geometry::noisySphere(subdivisions, 0.0f, 1);
        std::vector<Tri> shuffled(sphere.triangles.begin(), sphere.triangles.end());
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::vector<std::uint32_t> list;
        for (const Tri& t : shuffled)
            list.insert(list.end(), t.begin(), t.end());
        meshes.emplace_back(list, std::uint32_t(sphere.positions.size()));
    }
    std::vector<std::uint32_t> fan;
    for (std::uint32_t i = 0; i < 150; ++i)
        fan.insert(fan.end(), {0u, 1 + i, 1 + (i + 1) % 150});
    meshes.emplace_back(fan, 151);
    for (int soup = 0; soup < 20; ++soup) {
        std::vector<std::uint32_t> list;
        // Between 3 and 42 vertices and at most 199 triangles, so lists can come out empty and
        // corners repeat often within a triangle. The two extra vertices passed along below are
        // used by no triangle.
        const std::uint32_t vertices = 3 + std::uint32_t(random() % 40);
        for (std::uint32_t k = 0, n = 3 * std::uint32_t(random() % 200); k < n; ++k)
            list.push_back(std::uint32_t(random() % vertices));
        meshes.emplace_back(list, vertices + 2);
    }
    // Calls optimize() without a mesh, so the raw order is compared, repeated corners included.
    // The list size is printed to tell which mesh failed.
    for (const auto& [list, vertexCount] : meshes)
        EXPECT_EQ(VertexCacheOptimizer::optimize(list, vertexCount), plainOrder(list, vertexCount)) << list.size();
}

TEST_F(VertexCacheOptimizerTest, StripsBecomeListsWithoutDegenerateTriangles)
{
    // Strip 0 1 2 3 with a degenerate stitch (3 3 4) to 4 5 6.
    const std::vector<std::uint32_t> strip = {0, 1, 2, 3, 3, 4, 4, 5, 6};
    quarn::objects::MeshRefPtr m = mesh(strip, 7, IndexBuffer::TRIANGLE_STRIP);
    const std::vector<std::uint32_t> out = run(*m);
    EXPECT_EQ(m->getSubMeshes()[0]->getIndexBuffer()->getPrimitiveType(), IndexBuffer::TRIANGLE_LIST);
    std::multiset<Tri> got;
    for (std::size_t k = 0; k + 2 < out.size(); k += 3)
        got.insert(canonical({out[k], out[k + 1], out[k + 2]}));
    // Odd strip triangles are wound the other way round.
    const std::multiset<Tri> expected = {canonical({0, 1, 2}), canonical({3, 2, 1}), canonical({4, 5, 6})};
    EXPECT_EQ(got, expected);
}

TEST_F(VertexCacheOptimizerTest, OutputKeepsTheSourceIndexSize)
{
    for (std::uint32_t size : {1u, 2u, 4u}) {
        quarn::objects::MeshRefPtr m = mesh({0, 1, 2, 2, 1, 3}, 4, IndexBuffer::TRIANGLE_LIST, size);
        run(*m);
        EXPECT_EQ(m->getSubMeshes()[0]->getIndexBuffer()->getElementSize(), size);
    }
}

TEST_F(VertexCacheOptimizerTest, LimitsLeaveTheSubMeshAsItWas)
{
    const Geometry sphere = Geometry::noisySphere(3, 0.0f, 1);
    const std::uint32_t vertices = std::uint32_t(sphere.positions.size());
    std::vector<std::uint32_t> reversed;
    // The reversed order makes a change visible: a source already in the optimizer's own order
    // would come out equal and look untouched.
    for (auto t = sphere.triangles.rbegin(); t != sphere.triangles.rend(); ++t)
        reversed.insert(reversed.end(), t->begin(), t->end());
    auto cut = [&](std::size_t count) { return std::vector<std::uint32_t>(reversed.begin(), reversed.begin() + count); };

    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> source;
        std::uint32_t limit;
        bool changed;
    };
    std::vector<std::uint32_t> strayIndex = cut(30);
    // Valid indices end at vertices - 1, so this is the smallest one that must be refused.
    strayIndex[4] = vertices; // one past the vertices
    std::vector<std::uint32_t> hugeIndex = cut(30);
    // The largest 32-bit value wraps to 0 when one is added, so a bound computed as highest index
    // plus one would miss it.
    hugeIndex[7] = 0xFFFFFFFFu;
    // The limit counts indices, not triangles: 1002 indices are just 334 triangles and still
    // exceed 1000. As lists come in threes, 999 is the longest that fits. A limit of 0 means none.
    const Case cases[] = {
        {"over the limit", cut(1002), 1000, false},
        {"at the limit", cut(999), 1000, true},
        {"no limit", cut(1002), 0, true},
        {"index past the vertices", strayIndex, 0, false},
        {"index 0xFFFFFFFF", hugeIndex, 0, false},
    };
    for (const Case& c : cases) {
        // Four-byte indices are needed here, as 0xFFFFFFFF fits no smaller size.
        quarn::objects::MeshRefPtr m = mesh(c.source, vertices, IndexBuffer::TRIANGLE_LIST, 4);
        const std::vector<std::uint32_t> out = run(*m, c.limit);
        EXPECT_EQ(out != c.source, c.changed) << c.name;
        EXPECT_EQ(out.size(), c.source.size()) << c.name;
    }
}

} // namespace
} // namespace quarn::mesh::test
