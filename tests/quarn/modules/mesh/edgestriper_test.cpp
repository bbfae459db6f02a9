/*
 * Turns triangle lists into strips and checks that the strips draw the same triangles again. The
 * helper stripped runs init and compute on a new striper and copies the result into plain lists;
 * drawn decodes those lists back into a multiset of triangles, which the tests compare with the
 * input. Fixed small cases pin exact strips, while shuffled spheres and irregular meshes are run
 * through combinations of the options. One test keeps a single striper through good and failed
 * inits to check what it holds on to.
 */
#include "quarn/modules/mesh/edgestriper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "tests/quarn/modules/mesh/meshgeometry.h"

namespace quarn::mesh::test {
namespace {

using Tri = std::array<std::uint32_t, 3>;

// Rotates the smallest index to the front, which keeps the winding: (2, 0, 1) becomes (0, 1, 2),
// while (0, 2, 1) stays as it is and so remains a different triangle.
Tri canonical(Tri t)
{
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

// Either the triangle with its winding, or only its corners.
Tri key(Tri t, bool winding)
{
    // Sorting drops the winding, so (0, 2, 1) and (0, 1, 2) get one key.
    if (!winding)
        std::sort(t.begin(), t.end());
    return canonical(t);
}

// The tests fill this by position in braces, so a change in the order of the fields would silently
// change which options they ask for.
struct Options
{
    bool words = false, oneSided = false, sorted = false, connect = false;
};

// The result's strips as lists of indices.
std::vector<std::vector<std::uint32_t>> strips(const EdgeStriper::Result& result, bool words)
{
    std::vector<std::vector<std::uint32_t>> out;
    // Runs on from strip to strip, because the strips lie one after the other in a single index
    // array and only their lengths part them.
    std::size_t at = 0;
    for (std::uint32_t s = 0; s < result.stripCount; ++s) {
        std::vector<std::uint32_t> strip;
        // The result's indices are untyped; the cast has to agree with the askForWords given to
        // init, or the wrong element size is read.
        for (std::uint32_t k = 0; k < result.stripLengths[s]; ++k, ++at)
            strip.push_back(words ? static_cast<const std::uint16_t*>(result.stripIndices)[at]
                                  : static_cast<const std::uint32_t*>(result.stripIndices)[at]);
        out.push_back(strip);
    }
    return out;
}

// The non-degenerate triangles the strips draw.
std::multiset<Tri> drawn(const std::vector<std::vector<std::uint32_t>>& all, bool winding)
{
    // A multiset, so that a triangle drawn twice, or lost once from a pair, shows up in the
    // comparison.
    std::multiset<Tri> out;
    for (const auto& strip : all)
        for (std::size_t k = 0; k + 2 < strip.size(); ++k) {
            Tri t = {strip[k], strip[k + 1], strip[k + 2]};
            if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
                continue;
            // A strip turns every second triangle over, and the swap undoes that: in 3 2 1 0, k =
            // 1 reads (2, 1, 0) and gives (1, 2, 0). Skipped degenerate triangles still count in
            // k, which is how joins set the parity of what follows them.
            if (k & 1)
                std::swap(t[0], t[1]);
            out.insert(key(t, winding));
        }
    return out;
}

// Returns no strips both on failure and for an empty mesh; a caller that must tell them apart
// passes ok.
std::vector<std::vector<std::uint32_t>> stripped(const std::vector<std::uint32_t>& list, Options o, bool* ok = nullptr)
{
    EdgeStriper striper;
    EdgeStriper::CreateInfo info;
    info.faceCount = std::uint32_t(list.size() / 3);
    info.indices32 = list.data();
    info.askForWords = o.words;
    info.oneSided = o.oneSided;
    info.sortedStarts = o.sorted;
    info.connectAllStrips = o.connect;
    EdgeStriper::Result result;
    // compute runs only if init succeeded, and the indices are copied out below while the striper
    // still exists.
    const bool done = striper.init(info) && striper.compute(result);
    if (ok)
        *ok = done;
    return done ? strips(result, o.words) : std::vector<std::vector<std::uint32_t>>{};
}

TEST(EdgeStriperTest, SmallMeshes)
{
    using Strips = std::vector<std::vector<std::uint32_t>>;
    // The expected strips are exact, start and direction included. In the joined case 1 and 5 are
    // repeated to bridge the two strips and a further 5 is added: without it (5, 3, 4) would start
    // at position 5, an odd one, and be turned over; with it the triangle starts at 6.
    const struct {
        const char* name;
        std::vector<std::uint32_t> list;
        Options options;
        bool ok;
        Strips expected;
    } cases[] = {
        {"one triangle keeps its culling", {0, 1, 2}, {false, true, false, false}, true, {{2, 0, 1}}},
        {"two triangles on a shared edge", {0, 1, 2, 2, 1, 3}, {}, true, {{3, 2, 1, 0}}},
        {"all four options on a quad", {0, 1, 2, 2, 1, 3}, {true, true, true, true}, true, {{3, 2, 1, 0}}},
        {"separate triangles joined on parity", {0, 1, 2, 3, 4, 5}, {false, true, false, true}, true,
         {{2, 0, 1, 1, 5, 5, 5, 3, 4}}},
        {"separate triangles stay apart", {0, 1, 2, 3, 4, 5}, {false, true, false, false}, true, {{2, 0, 1}, {5, 3, 4}}},
        {"edge shared by three triangles", {0, 1, 2, 1, 0, 3, 0, 1, 4}, {}, false, {}},
        {"empty mesh", {}, {true, true, true, true}, true, {}},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(stripped(c.list, c.options, &ok), c.expected) << c.name;
        // The mesh with an edge in three triangles and the empty mesh both expect no strips, so
        // this flag alone tells refusal from nothing to do.
        EXPECT_EQ(ok, c.ok) << c.name;
    }
}

// One striper serves all the steps, so that anything left over from an earlier init would show in
// a later compute.
TEST(EdgeStriperTest, ComputeNeedsASuccessfulInit)
{
    EdgeStriper striper;
    EdgeStriper::Result result;
    EXPECT_FALSE(striper.compute(result));

    const std::uint32_t good[] = {0, 1, 2};
    EdgeStriper::CreateInfo info;
    info.faceCount = 1;
    info.indices32 = good;
    ASSERT_TRUE(striper.init(info));
    ASSERT_TRUE(striper.compute(result));
    EXPECT_EQ(result.stripCount, 1u);

    // A failed init drops what the striper held.
    const std::uint32_t shared[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    // Edge 0-1 belongs to all three triangles, which init refuses.
    info.faceCount = 3;
    info.indices32 = shared;
    EXPECT_FALSE(striper.init(info));
    EXPECT_FALSE(striper.compute(result));

    // Without indices every triangle is (0, 1, 2).
    info.indices32 = nullptr;
    // A failed init does not spoil the striper: the next good one makes it usable again.
    info.faceCount = 1;
    ASSERT_TRUE(striper.init(info));
    ASSERT_TRUE(striper.compute(result));
    ASSERT_EQ(result.stripCount, 1u);
    EXPECT_EQ(result.stripLengths[0], 3u);
}

TEST(EdgeStriperTest, EveryTriangleComesOutOnce)
{
    // Indices around the sign bit check that the edge sort orders keys the
    // same way whatever their top bit.
    for (std::uint32_t base : {0u, 0x7ffffff0u}) {
        for (unsigned seed = 0; seed < 3; ++seed) {
            // Three subdivisions give 258 vertices, so with the second base the indices run from
            // 0x7ffffff0 past 0x80000000 and both values of the top bit occur in one mesh.
            const Geometry sphere = Geometry::noisySphere(3, 0.0f, seed);
            std::vector<std::size_t> order(sphere.triangles.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::mt19937 random(seed);
            std::shuffle(order.begin(), order.end(), random);
            std::vector<std::uint32_t> list;
            for (std::size_t i : order)
                for (std::uint32_t v : sphere.triangles[i])
                    list.push_back(base + v);
            for (int bits = 0; bits < 16; ++bits) {
                // 16-bit indices are asked for only with base 0, since the larger base does not
                // fit in them. With that base, bit 0 changes nothing and the run is repeated.
                const Options o{base == 0 && (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
                // Built anew for each set of options, because only one-sided strips have to keep
                // the winding.
                std::multiset<Tri> expected;
                for (std::size_t k = 0; k < list.size(); k += 3)
                    expected.insert(key({list[k], list[k + 1], list[k + 2]}, o.oneSided));
                bool ok = false;
                const auto result = stripped(list, o, &ok);
                ASSERT_TRUE(ok);
                EXPECT_EQ(drawn(result, o.oneSided), expected) << base << " " << seed << " " << bits;
                if (o.connect) {
                    EXPECT_EQ(result.size(), 1u);
                }
            }
        }
    }
}

TEST(EdgeStriperTest, DenseAndSparseVertexNumbersGiveTheSameStrips)
{
    // Dense vertex numbers are linked through a table per vertex, sparse ones
    // by sorting the edges: both must give the same strips, index for index.
    std::vector<std::vector<std::uint32_t>> meshes;
    for (unsigned seed = 0; seed < 2; ++seed) {
        const Geometry sphere = Geometry::noisySphere(2 + int(seed), 0.0f, seed);
        std::vector<std::size_t> order(sphere.triangles.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(seed));
        std::vector<std::uint32_t> list;
        for (std::size_t i : order)
            list.insert(list.end(), sphere.triangles[i].begin(), sphere.triangles[i].end());
        meshes.push_back(list);
    }
    // A fan around one vertex of many edges, a flipped triangle, triangles
    // with repeated corners, and an edge shared by three triangles.
    std::vector<std::uint32_t> fan;
    for (std::uint32_t i = 0; i < 40; ++i)
        fan.insert(fan.end(), {0u, 1 + i, 1 + (i + 1) % 40});
    // Entries 30 and 31 are the first two corners of triangle 10, so (0, 11, 12) becomes (11, 0,
    // 12) and runs against its neighbours.
    std::swap(fan[30], fan[31]);
    meshes.push_back(fan);
    meshes.push_back({0, 1, 2, 2, 1, 3, 3, 3, 4, 5, 5, 6, 6, 6, 6, 2, 3, 5});
    meshes.push_back({0, 1, 2, 1, 0, 3, 0, 1, 4});
    for (const auto& list : meshes) {
        std::vector<std::uint32_t> sparse(list);
        // Spreads the numbers without changing their order, so that sorting by vertex still
        // agrees: 7 becomes 458764, and the inverse further down brings it back to 7.
        for (std::uint32_t& v : sparse)
            v = v * 0x10001u + 5u;
        for (int bits = 0; bits < 8; ++bits) {
            // Words stay off, as the spread numbers pass 16 bits.
            const Options o{false, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
            bool denseOk = false, sparseOk = false;
            const auto dense = stripped(list, o, &denseOk);
            auto fromSparse = stripped(sparse, o, &sparseOk);
            for (auto& strip : fromSparse)
                for (std::uint32_t& v : strip)
                    v = (v - 5u) / 0x10001u;
            // Comparing the flags too means that a mesh refused under one numbering must be
            // refused under the other.
            EXPECT_EQ(denseOk, sparseOk) << list.size() << " " << bits;
            EXPECT_EQ(dense, fromSparse) << list.size() << " " << bits;
        }
    }
}

// In a consistent mesh two neighbours run along their edge in opposite directions. Here (0, 1, 2)
// and (0, 1, 3) both go from 0 to 1, and the flipped ribbon triangle (3, 2, 4) clashes with the
// neighbours on both sides of it.
TEST(EdgeStriperTest, OneSidedKeepsWindingsAcrossEdgesRunningTheSameWay)
{
    // Triangles whose shared edge runs the same way in both: a strip through
    // that edge would turn one of them over.
    const std::vector<std::uint32_t> lists[] = {
        {0, 1, 2, 0, 1, 3},
        // A ribbon with its third triangle flipped.
        {0, 1, 2, 2, 1, 3, 3, 2, 4, 4, 3, 5},
    };
    for (const auto& list : lists) {
        std::multiset<Tri> expected;
        for (std::size_t k = 0; k < list.size(); k += 3)
            expected.insert(canonical({list[k], list[k + 1], list[k + 2]}));
        for (bool connect : {false, true}) {
            bool ok = false;
            const auto result = stripped(list, {false, true, true, connect}, &ok);
            ASSERT_TRUE(ok);
            // The winding is part of the comparison, so a strip laid through such an edge would
            // fail here, also when the strips are joined into one.
            EXPECT_EQ(drawn(result, true), expected) << list.size() << " " << connect;
        }
    }
}

} // namespace
} // namespace quarn::mesh::test
