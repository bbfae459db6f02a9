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
std::uint32_t windingStart(const std::uint32_t v[3], std::uint32_t edge)
{
    return edge == 0 ? v[0] : edge == 1 ? v[2] : v[1];
}

} // namespace

void EdgeStriper::clear()
{
    m_triangles.clear();
    m_tags.clear();
    m_trialTags.clear();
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
    std::vector<std::uint32_t> smaller(3 * std::size_t(count)), larger(smaller.size()), owner(smaller.size());
    for (std::uint32_t f = 0; f < count; ++f) {
        Triangle& t = m_triangles[f];
        for (std::uint32_t k = 0; k < 3; ++k) {
            const std::size_t at = 3 * std::size_t(f) + k;
            t.v[k] = info.indices32 ? info.indices32[at] : info.indices16 ? info.indices16[at] : k;
            t.links[k] = BORDER;
        }
        const std::uint32_t ends[3][2] = {{t.v[0], t.v[1]}, {t.v[0], t.v[2]}, {t.v[1], t.v[2]}};
        for (std::uint32_t e = 0; e < 3; ++e) {
            const std::size_t at = 3 * std::size_t(f) + e;
            smaller[at] = std::min(ends[e][0], ends[e][1]);
            larger[at] = std::max(ends[e][0], ends[e][1]);
            owner[at] = f;
        }
    }
    m_oneSided = info.oneSided;

    // Equal edges end up side by side, their triangles in increasing order.
    RadixSort sorter(smaller.size());
    const std::vector<std::uint32_t>& order = sorter.sort(owner).sort(smaller).sort(larger).ranks();
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && smaller[order[end]] == smaller[order[i]] && larger[order[end]] == larger[order[i]])
            ++end;
        if (end - i > 2 ||
            (end - i == 2 && !link(owner[order[i]], owner[order[i + 1]], smaller[order[i]], larger[order[i]]))) {
            clear();
            return false;
        }
        i = end;
    }

    m_askForWords = info.askForWords;
    m_sortedStarts = info.sortedStarts;
    m_connectAllStrips = info.connectAllStrips;
    m_ready = true;
    return true;
}

bool EdgeStriper::link(std::uint32_t first, std::uint32_t second, std::uint32_t a, std::uint32_t b)
{
    Triangle& one = m_triangles[first];
    Triangle& two = m_triangles[second];
    const std::uint32_t edgeOne = edgeOf(one.v, a, b);
    const std::uint32_t edgeTwo = edgeOf(two.v, a, b);
    if (edgeOne > 2 || edgeTwo > 2)
        return false;
    // A strip walks its triangles with alternating turns, so it keeps their
    // windings only across an edge the two run in opposite directions; any
    // other edge stays a border when the windings matter.
    if (m_oneSided && windingStart(one.v, edgeOne) == windingStart(two.v, edgeTwo))
        return true;
    one.links[edgeOne] = second | (edgeTwo << 30);
    two.links[edgeTwo] = first | (edgeOne << 30);
    return true;
}

bool EdgeStriper::compute(Result& result)
{
    if (!m_ready)
        return false;
    const std::uint32_t count = std::uint32_t(m_triangles.size());
    m_tags.assign(count, 0);
    m_lengths.clear();
    m_indices.clear();
    m_words.clear();

    const std::vector<std::uint32_t> order = startOrder();
    std::size_t position = 0;
    for (std::uint32_t covered = 0; covered < count;) {
        while (m_tags[order[position]])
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
    if (!m_sortedStarts) {
        std::vector<std::uint32_t> order(m_triangles.size());
        std::iota(order.begin(), order.end(), 0u);
        return order;
    }
    std::vector<std::uint32_t> neighbours(m_triangles.size());
    for (std::size_t f = 0; f < m_triangles.size(); ++f)
        for (std::uint32_t link : m_triangles[f].links)
            neighbours[f] += link != BORDER;
    RadixSort sorter(neighbours.size());
    return sorter.sort(neighbours).ranks();
}

std::uint32_t EdgeStriper::bestStrip(std::uint32_t face)
{
    const std::uint32_t* v = m_triangles[face].v;
    const std::uint32_t starts[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
    // The buffers are kept between strips; swapping keeps both allocations.
    std::vector<std::uint32_t>& best = m_bestStrip;
    std::vector<std::uint32_t>& bestFaces = m_bestFaces;
    best.clear();
    bestFaces.clear();
    std::uint32_t bestFirstLength = 0;
    for (std::uint32_t j = 0; j < 3; ++j) {
        std::vector<std::uint32_t>& strip = m_trialStrip;
        std::vector<std::uint32_t>& faces = m_trialFaces;
        strip.clear();
        faces.clear();
        const std::uint32_t length = trackPart(face, starts[j][0], starts[j][1], strip, faces);
        // Starting on (V0, V2) walks the first triangle against its winding.
        const std::uint32_t firstLength = length + (j == 1);
        std::reverse(strip.begin(), strip.end());
        std::reverse(faces.begin(), faces.end());
        // Grow the other way from the start triangle, now at the strip's end.
        const std::uint32_t oldest = strip[length - 3], middle = strip[length - 2];
        strip.resize(length - 3);
        faces.resize(length - 3);
        trackPart(face, oldest, middle, strip, faces);
        for (std::uint32_t f : m_trialTags)
            m_tags[f] = 0;
        m_trialTags.clear();
        if (strip.size() > best.size()) {
            best.swap(strip);
            bestFaces.swap(faces);
            bestFirstLength = firstLength;
        }
    }
    for (std::uint32_t f : bestFaces)
        m_tags[f] = 1;

    // An odd first part leaves every triangle of the strip turned over.
    if (m_oneSided && (bestFirstLength & 1)) {
        const std::size_t length = best.size();
        if (length == 3 || length == 4) {
            std::swap(best[1], best[2]);
        } else {
            std::reverse(best.begin(), best.end());
            if ((length - bestFirstLength) & 1)
                best.insert(best.begin(), best.front());
        }
    }
    m_indices.insert(m_indices.end(), best.begin(), best.end());
    m_lengths.push_back(std::uint32_t(best.size()));
    return std::uint32_t(bestFaces.size());
}

std::uint32_t EdgeStriper::trackPart(std::uint32_t face, std::uint32_t oldest, std::uint32_t middle,
                                     std::vector<std::uint32_t>& strip, std::vector<std::uint32_t>& faces)
{
    const std::size_t start = strip.size();
    strip.push_back(oldest);
    strip.push_back(middle);
    for (;;) {
        const Triangle& t = m_triangles[face];
        const std::uint32_t opposite = edgeOf(t.v, oldest, middle);
        const std::uint32_t newest = opposite == 0 ? t.v[2] : opposite == 1 ? t.v[1] : t.v[0];
        strip.push_back(newest);
        faces.push_back(face);
        if (!m_tags[face]) {
            m_tags[face] = 1;
            m_trialTags.push_back(face);
        }
        const std::uint32_t edge = edgeOf(t.v, middle, newest);
        if (edge > 2 || t.links[edge] == BORDER)
            break;
        const std::uint32_t next = t.links[edge] & FACE_MASK;
        if (m_tags[next])
            break;
        face = next;
        oldest = middle;
        middle = newest;
    }
    return std::uint32_t(strip.size() - start);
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
