#include "quarn/modules/mesh/vertexcacheoptimizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/indexiterator.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/visual.h"

namespace quarn::mesh {

using quarn::graphics::IndexBuffer;

namespace {

constexpr float LAST_TRIANGLE_SCORE = 0.75f;
// Per cache position from the fourth on. The step is a 29th although the
// cache holds 24 entries; the scores depend on it, so it stays.
constexpr double CACHE_DECAY_SCALE = 0.03448276;
constexpr double CACHE_DECAY_POWER = 1.5;
constexpr double VALENCE_BOOST_SCALE = 2.0;
constexpr double VALENCE_BOOST_POWER = -0.5;
constexpr float NO_TRIANGLES_SCORE = -1.0f;

} // namespace

class VertexCacheOptimizer::State
{
public:
    State(const std::vector<std::uint32_t>& corners, std::uint32_t vertexCount)
    {
        const std::size_t triangleCount = corners.size() / 3;
        m_vertices.resize(vertexCount);
        m_lists.resize(vertexCount);
        m_triangles.resize(triangleCount);
        for (std::size_t t = 0; t < triangleCount; ++t)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = corners[3 * t + k];
                m_triangles[t].vertices[k] = v;
                ++m_lists[v].total;
            }
        // One flat list of triangle numbers, a run per vertex.
        std::uint32_t offset = 0;
        for (VertexList& list : m_lists) {
            list.first = offset;
            offset += std::uint32_t(list.total);
        }
        m_vertexTriangles.resize(offset);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const std::uint32_t* corners = m_triangles[t].vertices;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = corners[k];
                m_vertexTriangles[m_lists[v].first + std::uint32_t(m_vertices[v].remaining++)] = {
                    std::uint32_t(t), {corners[0], corners[1], corners[2]}};
            }
        }
        m_cache.fill(-1);
        for (int p = 0; p < CACHE_SIZE; ++p)
            m_cacheScores[p] = p < 3 ? LAST_TRIANGLE_SCORE
                                     : float(std::pow(1.0 - (p - 3) * CACHE_DECAY_SCALE, CACHE_DECAY_POWER));
        for (std::size_t n = 0; n < m_valenceScores.size(); ++n)
            m_valenceScores[n] = n == 0 ? 0.0 : VALENCE_BOOST_SCALE * std::pow(double(n), VALENCE_BOOST_POWER);
        // Every score of a vertex with fewer remaining triangles than the
        // table holds, worked out once as vertexScore does: row 0 for a
        // vertex outside the cache, row p + 1 for cache position p.
        for (int p = -1; p < CACHE_SIZE; ++p)
            for (std::size_t n = 0; n < m_valenceScores.size(); ++n) {
                const double cached = p < 0 ? 0.0 : double(m_cacheScores[std::size_t(p)]);
                m_scoreTable[std::size_t(p + 1)][n] = n == 0 ? NO_TRIANGLES_SCORE : float(cached + m_valenceScores[n]);
            }
    }

    std::vector<std::uint32_t> run()
    {
        std::vector<std::uint32_t>& order = m_order;
        order.reserve(m_triangles.size());
        m_vertexChanged.assign(m_vertices.size(), 0);
        m_keys.assign(m_triangles.size(), 0.0f);
        m_dirty.assign(m_triangles.size(), 1);
        m_dirtyList.resize(m_triangles.size());
        for (std::size_t t = 0; t < m_triangles.size(); ++t)
            m_dirtyList[t] = std::uint32_t(t);
        m_leaves = 1;
        while (m_leaves < m_triangles.size())
            m_leaves *= 2;
        m_tree.assign(2 * m_leaves, -1);
        m_emitted.assign(m_triangles.size(), 0);
        int best = findBestTriangle();
        while (order.size() < m_triangles.size() && best >= 0) {
            addTriangle(std::uint32_t(best), order);
            best = anyCachedTriangle() ? findBestCachedTriangle() : findBestTriangle();
        }
        return std::move(order);
    }

private:
    // What a vertex's score depends on, kept small as every choice reads it.
    struct Vertex
    {
        int cachePosition = -1;
        int remaining = 0;
    };
    struct VertexList
    {
        int total = 0;
        std::uint32_t first = 0;
    };
    struct Triangle
    {
        std::uint32_t vertices[3] = {0, 0, 0};
    };
    // An entry of a vertex's triangle list carries the triangle's corners,
    // so choosing among them reads no triangle record.
    struct ListEntry
    {
        std::uint32_t number;
        std::uint32_t vertices[3];
    };

    float vertexScore(const Vertex& vertex) const
    {
        // The table's column 0 holds the score of a vertex with nothing left.
        const unsigned n = unsigned(vertex.remaining);
        if (n < m_valenceScores.size())
            return m_scoreTable[std::size_t(vertex.cachePosition + 1)][n];
        if (vertex.remaining <= 0)
            return NO_TRIANGLES_SCORE;
        const double cached = vertex.cachePosition < 0 ? 0.0 : double(m_cacheScores[vertex.cachePosition]);
        return float(cached + largeValenceScore(n));
    }

    // The valence part for a vertex of many triangles (a pole or a fan's
    // hub, met again on every choice while it stays cached), worked out once
    // per count.
    double largeValenceScore(std::size_t n) const
    {
        if (n >= m_largeValenceScores.size())
            m_largeValenceScores.resize(n + 1, -1.0);
        double& score = m_largeValenceScores[n];
        if (score < 0.0)
            score = VALENCE_BOOST_SCALE * std::pow(double(n), VALENCE_BOOST_POWER);
        return score;
    }

    // The triangle's score from its vertices' present state, summed in
    // corner order.
    float triangleScore(const Triangle& triangle) const
    {
        float sum = 0.0f;
        for (std::uint32_t v : triangle.vertices)
            sum += vertexScore(m_vertices[v]);
        return sum;
    }

    // The triangle of the highest score of all those not yet emitted, the
    // first in number order on a tie. It runs only when no cached vertex has
    // a triangle left, so no triangle still to emit has a cached vertex and
    // each one's score depends on its vertices' remaining counts alone. A
    // tree of the best triangle per range keeps those scores; only triangles
    // whose counts changed since the last search are scored again.
    int findBestTriangle()
    {
        // The triangles emitted since the last search leave the tree; those
        // of vertices whose counts fell since are scored again.
        for (std::size_t i = m_searched; i < m_order.size(); ++i)
            markDirty(m_order[i]);
        m_searched = m_order.size();
        for (std::uint32_t v : m_changedVertices) {
            m_vertexChanged[v] = 0;
            const ListEntry* list = m_vertexTriangles.data() + m_lists[v].first;
            for (int k = 0; k < m_vertices[v].remaining; ++k)
                markDirty(list[k].number);
        }
        m_changedVertices.clear();
        for (std::uint32_t t : m_dirtyList) {
            m_dirty[t] = 0;
            if (!m_emitted[t])
                m_keys[t] = triangleScore(m_triangles[t]);
            m_tree[m_leaves + t] = m_emitted[t] ? -1 : int(t);
        }
        if (m_dirtyList.size() * 8 >= m_leaves) {
            for (std::size_t n = m_leaves - 1; n > 0; --n)
                m_tree[n] = better(m_tree[2 * n], m_tree[2 * n + 1]);
        } else {
            for (std::uint32_t t : m_dirtyList)
                for (std::size_t n = (m_leaves + t) / 2; n > 0; n /= 2)
                    m_tree[n] = better(m_tree[2 * n], m_tree[2 * n + 1]);
        }
        m_dirtyList.clear();
        if (m_triangles.empty() || m_tree[1] < 0)
            return -1;
        const Triangle& best = m_triangles[std::size_t(m_tree[1])];
        std::copy(best.vertices, best.vertices + 3, m_bestCorners);
        return m_tree[1];
    }

    // Of two ranges' best triangles, the left range's on a tie.
    int better(int left, int right) const
    {
        if (right < 0)
            return left;
        if (left < 0)
            return right;
        return m_keys[std::size_t(left)] >= m_keys[std::size_t(right)] ? left : right;
    }

    void markDirty(std::uint32_t t)
    {
        if (!m_dirty[t]) {
            m_dirty[t] = 1;
            m_dirtyList.push_back(t);
        }
    }

    void addTriangle(std::uint32_t number, std::vector<std::uint32_t>& order)
    {
        for (int entry : m_cache)
            if (entry >= 0)
                m_vertices[std::size_t(entry)].cachePosition = -1;
        // The chosen triangle's corners come with the choice, so its record
        // is not read.
        for (std::uint32_t v : m_bestCorners) {
            // A cached vertex comes to the front from where it was; a new one
            // pushes every entry back and the last drops out.
            int at = 0;
            while (at < CACHE_SIZE && m_cache[std::size_t(at)] != int(v))
                ++at;
            if (at == CACHE_SIZE) {
                ++m_cacheMisses;
                at = CACHE_SIZE - 1;
            }
            for (; at > 0; --at)
                m_cache[std::size_t(at)] = m_cache[std::size_t(at - 1)];
            m_cache[0] = int(v);

            // The triangle moves to the end of the vertex's list, so the
            // first "remaining" entries are the triangles still to emit.
            Vertex& vertex = m_vertices[v];
            const VertexList& lists = m_lists[v];
            ListEntry* list = m_vertexTriangles.data() + lists.first;
            ListEntry* listEnd = list + lists.total;
            ListEntry* found = list;
            while (found != listEnd && found->number != number)
                ++found;
            if (found != listEnd) {
                const ListEntry moved = *found;
                for (; found + 1 != listEnd; ++found)
                    *found = found[1];
                *found = moved;
            }
            --vertex.remaining;
            // Its triangles' scores in the search over all triangles are out
            // of date.
            if (!m_vertexChanged[v]) {
                m_vertexChanged[v] = 1;
                m_changedVertices.push_back(v);
            }
        }
        order.push_back(number);
        m_emitted[number] = 1;
        for (int p = 0; p < CACHE_SIZE; ++p)
            if (m_cache[std::size_t(p)] >= 0)
                m_vertices[std::size_t(m_cache[std::size_t(p)])].cachePosition = p;
    }

    // False when no cached vertex has a triangle left.
    bool anyCachedTriangle() const
    {
        for (int entry : m_cache)
            if (entry >= 0 && m_vertices[std::size_t(entry)].remaining > 0)
                return true;
        return false;
    }

    // The best of the cached vertices' remaining triangles, scored from the
    // present state; the first met wins a tie.
    int findBestCachedTriangle()
    {
        // Every score is finite, so the first candidate met always wins
        // against minus infinity.
        int best = -1;
        float bestScore = -std::numeric_limits<float>::infinity();
        for (int p = 0; p < CACHE_SIZE; ++p) {
            const int entry = m_cache[std::size_t(p)];
            if (entry < 0)
                continue;
            const int remaining = m_vertices[std::size_t(entry)].remaining;
            const ListEntry* list = m_vertexTriangles.data() + m_lists[std::size_t(entry)].first;
            for (int k = 0; k < remaining; ++k) {
                const ListEntry& candidate = list[k];
                const Vertex& a = m_vertices[candidate.vertices[0]];
                const Vertex& b = m_vertices[candidate.vertices[1]];
                const Vertex& c = m_vertices[candidate.vertices[2]];
                // A triangle with a vertex in an earlier cache entry was met
                // there with the same score, which cannot beat the best now.
                // Worked out without branching: which way it goes is hard to
                // foretell.
                const bool met = (unsigned(a.cachePosition) < unsigned(p)) |
                                 (unsigned(b.cachePosition) < unsigned(p)) |
                                 (unsigned(c.cachePosition) < unsigned(p));
                float score = 0.0f;
                score += vertexScore(a);
                score += vertexScore(b);
                score += vertexScore(c);
                if (!met & (score > bestScore)) {
                    best = int(candidate.number);
                    bestScore = score;
                    std::copy(candidate.vertices, candidate.vertices + 3, m_bestCorners);
                }
            }
        }
        return best;
    }

    std::vector<Vertex> m_vertices;
    std::vector<VertexList> m_lists;
    std::vector<ListEntry> m_vertexTriangles;
    std::vector<Triangle> m_triangles;
    std::vector<std::uint8_t> m_emitted;
    // The corners of the triangle the last choice found.
    std::uint32_t m_bestCorners[3] = {0, 0, 0};
    std::array<int, CACHE_SIZE> m_cache;
    std::array<float, CACHE_SIZE> m_cacheScores;
    std::array<double, 64> m_valenceScores;
    std::array<std::array<float, 64>, CACHE_SIZE + 1> m_scoreTable;
    mutable std::vector<double> m_largeValenceScores;
    int m_cacheMisses = 0;
    // The search over all triangles: each triangle's score when last
    // scored, the triangles scored since, and per node of a complete binary
    // tree over the triangle numbers the best triangle below it (-1: none).
    std::vector<float> m_keys;
    std::vector<std::uint8_t> m_dirty;
    std::vector<std::uint32_t> m_dirtyList;
    // The vertices whose counts fell since the last search, and how much of
    // the output that search had seen.
    std::vector<std::uint8_t> m_vertexChanged;
    std::vector<std::uint32_t> m_changedVertices;
    std::size_t m_searched = 0;
    std::vector<std::uint32_t> m_order;
    std::vector<int> m_tree;
    std::size_t m_leaves = 1;
};

VertexCacheOptimizer::VertexCacheOptimizer(std::uint32_t maxIndexCount) : m_maxIndexCount(maxIndexCount) {}

VertexCacheOptimizer::~VertexCacheOptimizer() = default;

void VertexCacheOptimizer::apply(quarn::objects::Visual& visual)
{
    const quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
    m_vertexCount = vertices ? vertices->getCount() : 0;
    TopologyModifier::apply(visual);
}

std::vector<std::uint32_t> VertexCacheOptimizer::optimize(const std::vector<std::uint32_t>& corners,
                                                          std::uint32_t vertexCount)
{
    return State(corners, vertexCount).run();
}

bool VertexCacheOptimizer::modifyIndexBuffer(IndexBuffer* indices)
{
    if (!indices)
        return false;
    const std::uint32_t indexSize = indices->getElementSize();
    if (indexSize != 1 && indexSize != 2 && indexSize != 4)
        return false;
    const std::uint32_t indexCount = indices->getSizeInBytes() / indexSize;
    if (m_maxIndexCount != 0 && indexCount > m_maxIndexCount)
        return false;

    std::vector<std::uint32_t> corners;
    std::uint32_t highest = 0;
    if (indexCount > 0) {
        corners.reserve(std::size_t(indices->countPrimitives(indexCount)) * 3);
        quarn::graphics::PrimitiveIterator primitives(*indices);
        while (!primitives.atEnd()) {
            std::uint32_t triangle[3];
            primitives.next(triangle);
            if (primitives.atEnd())
                break;
            for (std::uint32_t v : triangle) {
                corners.push_back(v);
                highest = std::max(highest, v);
            }
            primitives.advance();
        }
    }
    // A record is made per index value up to the highest: an index beyond
    // the vertices would size them by garbage (4 billion for 0xFFFFFFFF).
    if (!corners.empty() && highest >= m_vertexCount)
        return false;

    const std::vector<std::uint32_t> order = optimize(corners, corners.empty() ? 0 : highest + 1);
    IndexBuffer* target = addSubMesh();
    if (!target)
        return false;
    target->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    target->setElementSize(indexSize);
    target->setCount(std::uint32_t(order.size() * 3));
    if (order.empty())
        return true;
    quarn::graphics::DisplayBufferLock lock(*target, quarn::core::BufferBase::LOCK_WRITE);
    if (!lock.data())
        return true;
    std::uint32_t position = 0;
    for (std::uint32_t number : order)
        for (int k = 0; k < 3; ++k)
            IndexBuffer::writeIndex(lock.data(), indexSize, position++, corners[3 * number + k]);
    return true;
}

} // namespace quarn::mesh
