#include "quarn/modules/mesh/vertexcacheoptimizer.h"

#include <algorithm>
#include <cmath>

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
        m_triangles.resize(triangleCount);
        for (std::size_t t = 0; t < triangleCount; ++t)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = corners[3 * t + k];
                m_triangles[t].vertices[k] = v;
                ++m_vertices[v].total;
            }
        // One flat list of triangle numbers, a run per vertex.
        std::uint32_t offset = 0;
        for (Vertex& vertex : m_vertices) {
            vertex.first = offset;
            offset += std::uint32_t(vertex.total);
        }
        m_vertexTriangles.resize(offset);
        for (std::size_t t = 0; t < triangleCount; ++t)
            for (std::uint32_t v : m_triangles[t].vertices) {
                Vertex& vertex = m_vertices[v];
                m_vertexTriangles[vertex.first + std::uint32_t(vertex.remaining++)] = std::uint32_t(t);
            }
        m_cache.fill(-1);
        for (int p = 0; p < CACHE_SIZE; ++p)
            m_cacheScores[p] = p < 3 ? LAST_TRIANGLE_SCORE
                                     : float(std::pow(1.0 - (p - 3) * CACHE_DECAY_SCALE, CACHE_DECAY_POWER));
        for (std::size_t n = 0; n < m_valenceScores.size(); ++n)
            m_valenceScores[n] = n == 0 ? 0.0 : VALENCE_BOOST_SCALE * std::pow(double(n), VALENCE_BOOST_POWER);
    }

    std::vector<std::uint32_t> run()
    {
        std::vector<std::uint32_t> order;
        order.reserve(m_triangles.size());
        int best = findBestTriangle();
        while (order.size() < m_triangles.size() && best >= 0) {
            addTriangle(std::uint32_t(best), order);
            best = invalidateCachedScores() ? findBestCachedTriangle() : findBestTriangle();
        }
        return order;
    }

private:
    struct Vertex
    {
        int cachePosition = -1;
        float score = 0.0f;
        bool scoreValid = false;
        int total = 0;
        int remaining = 0;
        std::uint32_t first = 0;
    };
    struct Triangle
    {
        std::uint32_t vertices[3] = {0, 0, 0};
        float score = 0.0f;
        bool emitted = false;
        bool scoreValid = false;
    };

    float vertexScore(const Vertex& vertex) const
    {
        if (vertex.remaining <= 0)
            return NO_TRIANGLES_SCORE;
        const double cached = vertex.cachePosition < 0 ? 0.0 : double(m_cacheScores[vertex.cachePosition]);
        const std::size_t n = std::size_t(vertex.remaining);
        const double valence = n < m_valenceScores.size() ? m_valenceScores[n]
                                                          : VALENCE_BOOST_SCALE * std::pow(double(n), VALENCE_BOOST_POWER);
        return float(cached + valence);
    }

    float triangleScore(Triangle& triangle, bool onlyStale)
    {
        float sum = 0.0f;
        for (std::uint32_t v : triangle.vertices) {
            Vertex& vertex = m_vertices[v];
            if (!onlyStale || !vertex.scoreValid) {
                vertex.score = vertexScore(vertex);
                vertex.scoreValid = true;
            }
            sum += vertex.score;
        }
        triangle.score = sum;
        triangle.scoreValid = true;
        return sum;
    }

    int findBestTriangle()
    {
        for (Vertex& vertex : m_vertices) {
            vertex.score = vertexScore(vertex);
            vertex.scoreValid = true;
        }
        int best = -1;
        float bestScore = 0.0f;
        for (std::size_t t = 0; t < m_triangles.size(); ++t) {
            Triangle& triangle = m_triangles[t];
            if (triangle.emitted)
                continue;
            const float score = triangleScore(triangle, true);
            if (best < 0 || score > bestScore) {
                best = int(t);
                bestScore = score;
            }
        }
        return best;
    }

    void addTriangle(std::uint32_t number, std::vector<std::uint32_t>& order)
    {
        for (int entry : m_cache)
            if (entry >= 0)
                m_vertices[std::size_t(entry)].cachePosition = -1;
        Triangle& triangle = m_triangles[number];
        for (std::uint32_t v : triangle.vertices) {
            auto end = m_cache.end();
            auto found = std::find(m_cache.begin(), end, int(v));
            if (found != end)
                std::copy(found + 1, end, found), m_cache.back() = -1;
            else
                ++m_cacheMisses;
            std::copy_backward(m_cache.begin(), m_cache.end() - 1, m_cache.end());
            m_cache.front() = int(v);

            // The triangle moves to the end of the vertex's list, so the
            // first "remaining" entries are the triangles still to emit.
            Vertex& vertex = m_vertices[v];
            std::uint32_t* list = m_vertexTriangles.data() + vertex.first;
            std::uint32_t* listEnd = list + vertex.total;
            std::uint32_t* at = std::find(list, listEnd, number);
            if (at != listEnd)
                std::rotate(at, at + 1, listEnd);
            --vertex.remaining;
        }
        order.push_back(number);
        triangle.emitted = true;
        for (int p = 0; p < CACHE_SIZE; ++p)
            if (m_cache[p] >= 0)
                m_vertices[std::size_t(m_cache[p])].cachePosition = p;
    }

    // False when no cached vertex has a triangle left.
    bool invalidateCachedScores()
    {
        bool any = false;
        for (int entry : m_cache) {
            if (entry < 0)
                continue;
            const Vertex& vertex = m_vertices[std::size_t(entry)];
            for (int k = 0; k < vertex.remaining; ++k) {
                Triangle& triangle = m_triangles[m_vertexTriangles[vertex.first + std::uint32_t(k)]];
                triangle.scoreValid = false;
                for (std::uint32_t v : triangle.vertices)
                    m_vertices[v].scoreValid = false;
                any = true;
            }
        }
        return any;
    }

    int findBestCachedTriangle()
    {
        int best = -1;
        float bestScore = 0.0f;
        for (int entry : m_cache) {
            if (entry < 0)
                continue;
            const Vertex& vertex = m_vertices[std::size_t(entry)];
            for (int k = 0; k < vertex.remaining; ++k) {
                const std::uint32_t number = m_vertexTriangles[vertex.first + std::uint32_t(k)];
                Triangle& triangle = m_triangles[number];
                const float score = triangle.scoreValid ? triangle.score : triangleScore(triangle, true);
                if (best < 0 || score > bestScore) {
                    best = int(number);
                    bestScore = score;
                }
            }
        }
        return best;
    }

    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_vertexTriangles;
    std::vector<Triangle> m_triangles;
    std::array<int, CACHE_SIZE> m_cache;
    std::array<float, CACHE_SIZE> m_cacheScores;
    std::array<double, 64> m_valenceScores;
    int m_cacheMisses = 0;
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
