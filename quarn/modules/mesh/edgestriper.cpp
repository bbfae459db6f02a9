#include "quarn/modules/mesh/edgestriper.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace quarn::mesh {

namespace {

constexpr std::uint32_t FACE_MASK = 0x3fffffffu;

// Stable ascending order of 32-bit keys compared as signed, least
// significant byte first. Sorts chain: sorting by one key and then by
// another orders by the second key first. A pass whose byte every key shares
// is skipped, and keys already in order cost one scan.
class RadixSort
{
public:
    explicit RadixSort(std::size_t count) : m_ranks(count), m_scratch(count)
    {
        std::iota(m_ranks.begin(), m_ranks.end(), 0u);
    }

    RadixSort& sort(const std::vector<std::uint32_t>& keys)
    {
        if (inOrder(keys))
            return *this;
        // The keys travel with their ranks, so every pass reads them in order;
        // flipping the sign bit makes the unsigned byte order the signed one.
        std::vector<std::uint32_t> current(m_ranks.size()), moved(m_ranks.size());
        for (std::size_t i = 0; i < m_ranks.size(); ++i)
            current[i] = keys[m_ranks[i]] ^ 0x80000000u;
        for (int shift = 0; shift < 32; shift += 8) {
            std::array<std::size_t, 257> offsets{};
            for (std::uint32_t key : current)
                ++offsets[((key >> shift) & 0xffu) + 1];
            if (std::find(offsets.begin(), offsets.end(), m_ranks.size()) != offsets.end())
                continue;
            std::partial_sum(offsets.begin(), offsets.end(), offsets.begin());
            for (std::size_t i = 0; i < current.size(); ++i) {
                const std::size_t to = offsets[(current[i] >> shift) & 0xffu]++;
                m_scratch[to] = m_ranks[i];
                moved[to] = current[i];
            }
            m_ranks.swap(m_scratch);
            current.swap(moved);
        }
        return *this;
    }

    const std::vector<std::uint32_t>& ranks() const { return m_ranks; }

private:
    bool inOrder(const std::vector<std::uint32_t>& keys) const
    {
        for (std::size_t i = 1; i < m_ranks.size(); ++i)
            if (std::int32_t(keys[m_ranks[i]]) < std::int32_t(keys[m_ranks[i - 1]]))
                return false;
        return true;
    }

    std::vector<std::uint32_t> m_ranks;
    std::vector<std::uint32_t> m_scratch;
};

bool samePair(std::uint32_t p, std::uint32_t q, std::uint32_t a, std::uint32_t b)
{
    return (p == a && q == b) || (p == b && q == a);
}

// The first edge of the triangle made of the two references, 3 when none.
std::uint32_t edgeOf(const std::uint32_t v[3], std::uint32_t a, std::uint32_t b)
{
    if (samePair(v[0], v[1], a, b))
        return 0;
    if (samePair(v[0], v[2], a, b))
        return 1;
    if (samePair(v[1], v[2], a, b))
        return 2;
    return 3;
}

// Where an edge starts when the triangle is walked in its winding order:
// (V0,V1) runs V0 to V1, (V0,V2) runs V2 to V0, (V1,V2) runs V1 to V2.
bool distinct(const std::uint32_t v[3])
{
    return v[0] != v[1] && v[0] != v[2] && v[1] != v[2];
}

std::uint32_t windingStart(const std::uint32_t v[3], std::uint32_t edge)
{
    return edge == 0 ? v[0] : edge == 1 ? v[2] : v[1];
}

} // namespace

void EdgeStriper::clear()
{
    m_triangles.clear();
    m_stamps.clear();
    m_lengths.clear();
    m_indices.clear();
    m_words.clear();
    m_ready = false;
}

bool EdgeStriper::init(const CreateInfo& info)
{
    clear();
    const std::uint32_t count = info.faceCount;
    // Triangle numbers have to fit the 30 bits of a link.
    if (count > FACE_MASK)
        return false;

    m_triangles.resize(count);
    std::uint32_t highest = 0;
    auto fill = [&](auto corner) {
        for (std::uint32_t f = 0; f < count; ++f) {
            Triangle& t = m_triangles[f];
            for (std::uint32_t k = 0; k < 3; ++k) {
                t.v[k] = corner(3 * std::size_t(f) + k);
                t.links[k] = BORDER;
                highest = std::max(highest, t.v[k]);
            }
        }
    };
    if (info.indices32)
        fill([&](std::size_t at) { return info.indices32[at]; });
    else if (info.indices16)
        fill([&](std::size_t at) { return std::uint32_t(info.indices16[at]); });
    else
        fill([](std::size_t at) { return std::uint32_t(at % 3); });
    m_oneSided = info.oneSided;

    // Edges are found by their smaller vertex when the vertex numbers are
    // dense enough for a table of them; sparse numbers are sorted instead.
    const bool dense = highest < BORDER && std::uint64_t(highest) <= 4 * 3 * std::uint64_t(count) + 1024;
    if (!(dense ? linkByVertex(highest) : linkBySorting())) {
        clear();
        return false;
    }

    m_askForWords = info.askForWords;
    m_sortedStarts = info.sortedStarts;
    m_connectAllStrips = info.connectAllStrips;
    m_ready = true;
    return true;
}

// Buckets the edges by their smaller vertex, in triangle order, then meets
// each bucket's edges at their larger vertex. Every link slot is written by
// one pair only, so the buckets' order gives the same links as the sorted
// walk, and a pair's triangles meet in increasing order.
bool EdgeStriper::linkByVertex(std::uint32_t highest)
{
    const std::uint32_t count = std::uint32_t(m_triangles.size());
    std::vector<std::uint32_t> starts(std::size_t(highest) + 2, 0);
    for (const Triangle& t : m_triangles) {
        ++starts[std::size_t(std::min(t.v[0], t.v[1])) + 1];
        ++starts[std::size_t(std::min(t.v[0], t.v[2])) + 1];
        ++starts[std::size_t(std::min(t.v[1], t.v[2])) + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    struct Entry
    {
        std::uint32_t larger;
        // The triangle number times four plus the edge number.
        std::uint32_t owner;
    };
    std::vector<Entry> entries(3 * std::size_t(count));
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::uint32_t f = 0; f < count; ++f) {
            const std::uint32_t* v = m_triangles[f].v;
            const std::uint32_t ends[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
            for (std::uint32_t e = 0; e < 3; ++e)
                entries[next[std::min(ends[e][0], ends[e][1])]++] = {std::max(ends[e][0], ends[e][1]), 4 * f + e};
        }
    }
    // Per larger vertex: the bucket that last met it, the first edge met
    // there and how many edges met it.
    struct Meeting
    {
        std::uint32_t bucket;
        std::uint32_t first;
        std::uint32_t edges;
    };
    std::vector<Meeting> meetings(std::size_t(highest) + 1, Meeting{BORDER, 0, 0});
    for (std::uint32_t s = 0; s <= highest; ++s) {
        const Entry* end = entries.data() + starts[s + 1];
        for (const Entry* e = entries.data() + starts[s]; e != end; ++e) {
            Meeting& m = meetings[e->larger];
            if (m.bucket != s) {
                m = {s, e->owner, 1};
                continue;
            }
            if (++m.edges > 2 || !linkEdges(m.first, e->owner, s, e->larger))
                return false;
        }
    }
    return true;
}

bool EdgeStriper::linkBySorting()
{
    const std::size_t count = m_triangles.size();
    std::vector<std::uint32_t> smaller(3 * count), larger(smaller.size()), owner(smaller.size());
    for (std::uint32_t f = 0; f < count; ++f) {
        const std::uint32_t* v = m_triangles[f].v;
        const std::uint32_t ends[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
        for (std::uint32_t e = 0; e < 3; ++e) {
            const std::size_t at = 3 * std::size_t(f) + e;
            smaller[at] = std::min(ends[e][0], ends[e][1]);
            larger[at] = std::max(ends[e][0], ends[e][1]);
            owner[at] = f;
        }
    }
    // Equal edges end up side by side, their triangles in increasing order.
    RadixSort sorter(smaller.size());
    const std::vector<std::uint32_t>& order = sorter.sort(owner).sort(smaller).sort(larger).ranks();
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && smaller[order[end]] == smaller[order[i]] && larger[order[end]] == larger[order[i]])
            ++end;
        if (end - i > 2 ||
            (end - i == 2 && !link(owner[order[i]], owner[order[i + 1]], smaller[order[i]], larger[order[i]])))
            return false;
        i = end;
    }
    return true;
}

// Links two triangle edges given as triangle number times four plus the edge
// number. The pair's edge in a triangle of three distinct corners is the
// edge it came from; repeated corners take the general search.
inline bool EdgeStriper::linkEdges(std::uint32_t first, std::uint32_t second, std::uint32_t a, std::uint32_t b)
{
    const Triangle& one = m_triangles[first >> 2];
    const Triangle& two = m_triangles[second >> 2];
    if (!distinct(one.v) || !distinct(two.v))
        return link(first >> 2, second >> 2, a, b);
    linkKnown(first >> 2, first & 3, second >> 2, second & 3);
    return true;
}

inline void EdgeStriper::linkKnown(std::uint32_t first, std::uint32_t edgeOne, std::uint32_t second,
                                   std::uint32_t edgeTwo)
{
    Triangle& one = m_triangles[first];
    Triangle& two = m_triangles[second];
    // A strip walks its triangles with alternating turns, so it keeps their
    // windings only across an edge the two run in opposite directions; any
    // other edge stays a border when the windings matter.
    if (m_oneSided && windingStart(one.v, edgeOne) == windingStart(two.v, edgeTwo))
        return;
    one.links[edgeOne] = second | (edgeTwo << 30);
    two.links[edgeTwo] = first | (edgeOne << 30);
}

bool EdgeStriper::link(std::uint32_t first, std::uint32_t second, std::uint32_t a, std::uint32_t b)
{
    Triangle& one = m_triangles[first];
    Triangle& two = m_triangles[second];
    const std::uint32_t edgeOne = edgeOf(one.v, a, b);
    const std::uint32_t edgeTwo = edgeOf(two.v, a, b);
    if (edgeOne > 2 || edgeTwo > 2)
        return false;
    linkKnown(first, edgeOne, second, edgeTwo);
    return true;
}

bool EdgeStriper::compute(Result& result)
{
    if (!m_ready)
        return false;
    const std::uint32_t count = std::uint32_t(m_triangles.size());
    m_stamps.assign(count, 0);
    m_trial = 0;
    m_lengths.clear();
    m_indices.clear();
    m_words.clear();
    // A direction's strip holds at most every triangle and two more indices,
    // and its second part starts by writing over the first's last triangle.
    for (auto* buffer : {&m_trialStrip, &m_trialFaces, &m_bestStrip, &m_bestFaces})
        if (buffer->size() < std::size_t(count) + 3)
            buffer->resize(std::size_t(count) + 3);

    const std::vector<std::uint32_t> order = startOrder();
    std::size_t position = 0;
    for (std::uint32_t covered = 0; covered < count;) {
        while (m_stamps[order[position]] == USED)
            ++position;
        covered += bestStrip(order[position]);
    }
    if (m_connectAllStrips)
        connectStrips();
    if (m_askForWords)
        m_words.assign(m_indices.begin(), m_indices.end());
    fillResult(result);
    return true;
}

std::vector<std::uint32_t> EdgeStriper::startOrder() const
{
    std::vector<std::uint32_t> order(m_triangles.size());
    if (!m_sortedStarts) {
        std::iota(order.begin(), order.end(), 0u);
        return order;
    }
    // A counting sort over the neighbour counts 0 to 3: stable, fewest first.
    std::array<std::size_t, 5> starts{};
    for (const Triangle& t : m_triangles)
        ++starts[(t.links[0] != BORDER) + (t.links[1] != BORDER) + (t.links[2] != BORDER) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    for (std::uint32_t f = 0; f < m_triangles.size(); ++f) {
        const Triangle& t = m_triangles[f];
        order[starts[(t.links[0] != BORDER) + (t.links[1] != BORDER) + (t.links[2] != BORDER)]++] = f;
    }
    return order;
}

std::uint32_t EdgeStriper::bestStrip(std::uint32_t face)
{
    const std::uint32_t* v = m_triangles[face].v;
    const std::uint32_t starts[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
    std::uint32_t bestLength = 0, bestFirstLength = 0;
    for (std::uint32_t j = 0; j < 3; ++j) {
        // Each direction walks with stamps of its own, so no triangle needs
        // untagging after it.
        ++m_trial;
        std::uint32_t* strip = m_trialStrip.data();
        std::uint32_t* faces = m_trialFaces.data();
        const std::uint32_t length = trackPart(face, starts[j][0], starts[j][1], strip, faces);
        // Starting on (V0, V2) walks the first triangle against its winding.
        const std::uint32_t firstLength = length + (j == 1);
        std::reverse(strip, strip + length);
        std::reverse(faces, faces + (length - 2));
        // Grow the other way from the start triangle, now at the strip's end.
        const std::uint32_t total =
            length - 3 + trackPart(face, strip[length - 3], strip[length - 2], strip + (length - 3), faces + (length - 3));
        if (total > bestLength) {
            m_bestStrip.swap(m_trialStrip);
            m_bestFaces.swap(m_trialFaces);
            bestLength = total;
            bestFirstLength = firstLength;
        }
    }
    std::uint32_t* best = m_bestStrip.data();
    for (std::uint32_t k = 0; k + 2 < bestLength; ++k)
        m_stamps[m_bestFaces[k]] = USED;

    // An odd first part leaves every triangle of the strip turned over.
    bool repeatFirst = false;
    if (m_oneSided && (bestFirstLength & 1)) {
        if (bestLength == 3 || bestLength == 4) {
            std::swap(best[1], best[2]);
        } else {
            std::reverse(best, best + bestLength);
            repeatFirst = (bestLength - bestFirstLength) & 1;
        }
    }
    if (repeatFirst)
        m_indices.push_back(best[0]);
    m_indices.insert(m_indices.end(), best, best + bestLength);
    m_lengths.push_back(bestLength + repeatFirst);
    return bestLength - 2;
}

std::uint32_t EdgeStriper::trackPart(std::uint32_t face, std::uint32_t oldest, std::uint32_t middle,
                                     std::uint32_t* strip, std::uint32_t* faces)
{
    std::uint32_t* out = strip;
    *out++ = oldest;
    *out++ = middle;
    const std::uint32_t trial = m_trial;
    for (;;) {
        const Triangle& t = m_triangles[face];
        // The pair is always an edge of the triangle, so the third corner is
        // what the pair leaves of the three (exact for repeated corners too).
        const std::uint32_t newest = t.v[0] + t.v[1] + t.v[2] - oldest - middle;
        *out++ = newest;
        *faces++ = face;
        if (m_stamps[face] != USED)
            m_stamps[face] = trial;
        // Without repeated corners, the edge (middle, newest) is the one
        // that leaves out the oldest corner; found without branching, as
        // which corner that is cannot be foretold.
        const std::uint32_t edge = !distinct(t.v) ? edgeOf(t.v, middle, newest)
                                                  : std::uint32_t(oldest == t.v[1]) + 2 * std::uint32_t(oldest == t.v[0]);
        if (edge > 2 || t.links[edge] == BORDER)
            break;
        const std::uint32_t next = t.links[edge] & FACE_MASK;
        const std::uint32_t stamp = m_stamps[next];
        if (stamp == USED || stamp == trial)
            break;
        face = next;
        oldest = middle;
        middle = newest;
    }
    return std::uint32_t(out - strip);
}

void EdgeStriper::connectStrips()
{
    if (m_lengths.empty())
        return;
    std::vector<std::uint32_t> joined;
    joined.reserve(m_indices.size() + 3 * m_lengths.size());
    const std::uint32_t* next = m_indices.data();
    for (std::size_t s = 0; s < m_lengths.size(); ++s) {
        const std::uint32_t* begin = next;
        std::uint32_t length = m_lengths[s];
        next += length;
        if (s > 0) {
            joined.push_back(joined.back());
            joined.push_back(begin[0]);
            // Keep the strip on the parity it was built for.
            if (m_oneSided && (joined.size() & 1)) {
                if (length > 1 && begin[0] == begin[1]) {
                    ++begin;
                    --length;
                } else {
                    joined.push_back(begin[0]);
                }
            }
        }
        joined.insert(joined.end(), begin, begin + length);
    }
    m_indices.swap(joined);
    m_lengths.assign(1, std::uint32_t(m_indices.size()));
}

void EdgeStriper::fillResult(Result& result) const
{
    result.stripCount = std::uint32_t(m_lengths.size());
    result.stripLengths = m_lengths.data();
    result.stripIndices = m_askForWords ? static_cast<const void*>(m_words.data()) : m_indices.data();
}

} // namespace quarn::mesh
